// zmrender as a user runs it: its console lines and failures, and its files read back with
// the image libraries and compared with the back buffers of the same frames.

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>

#include <gif_lib.h>
#include <png.h>

#include "format/shape_objects.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/viewer_fixtures.h"
#include "tools/zmrender/fit_picture.h"
#include "tools/zmrender/image_files.h"
#include "tools/zmrender/render_options.h"
#include "viewer/display.h"
#include "viewer/display_headless.h"
#include "viewer/show_program.h"

using namespace zm::format;
using namespace zm::viewer;
using namespace zm::tools::zmrender;
using namespace zm::test_support;

namespace {

// Pixels hold one palette index a byte, rows packed without padding, so (x, y) is at y * width +
// x. The PNG and GIF readers both fill this, which lets expect_image_of check either format.
struct indexed_image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<std::array<std::uint8_t, 3>> palette;
};

// A read cursor for libpng. It borrows the string, which has to outlive the read; position is the
// next byte not yet handed out.
struct png_source {
  const std::string* bytes;
  std::size_t position;
};

// libpng expects exactly length bytes or no return at all. On a short file png_error jumps back to
// the setjmp of the reader, so a truncated PNG comes out as false there.
void read_png_bytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<png_source*>(png_get_io_ptr(png));
  if (source->position + length > source->bytes->size()) png_error(png, "short");
  std::memcpy(out, source->bytes->data() + source->position, length);
  source->position += length;
}

// Accepts only 8-bit palette PNGs, so a file written as RGB fails the test instead of being
// converted. After false the image may be partly filled.
bool read_png(const std::string& bytes, indexed_image& image) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_source source{&bytes, 0};
  // setjmp gives 0 on the first pass and nonzero when png_error jumps back. Both pointers are set
  // before it and left alone until they are destroyed, so they still hold good after the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, read_png_bytes);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8)
    png_error(png, "not 8-bit indexed");
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp colours = nullptr;
  int count = 0;
  // The colours point into libpng's own storage, so they are copied into the image before the
  // structs are destroyed.
  png_get_PLTE(png, info, &colours, &count);
  image.palette.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    image.palette[static_cast<std::size_t>(i)] = {colours[i].red, colours[i].green,
                                                  colours[i].blue};
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    png_read_row(png, image.pixels.data() + static_cast<std::size_t>(y) * image.width, nullptr);
  // Reading on to the end chunk makes a file that is cut off after its last row fail too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// An 8-bit RGB PNG as red, green and blue bytes, top row first.
bool read_rgb_png(const std::string& bytes, int& width, int& height,
                  std::vector<std::uint8_t>& pixels) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_source source{&bytes, 0};
  // The same error route as in read_png: a short file, a damaged one or the wrong colour type ends
  // up here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, read_png_bytes);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8)
    png_error(png, "not 8-bit RGB");
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  // Three bytes a pixel, so a row takes width * 3 bytes and the rows below start at multiples of
  // that.
  pixels.resize(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    png_read_row(png, pixels.data() + static_cast<std::size_t>(y) * width * 3, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// The GIF counterpart of png_source, reached through the UserData pointer given to DGifOpen.
struct gif_source {
  const std::string* bytes;
  std::size_t position;
};

// Unlike the PNG callback this hands back a short count at the end of the data, which giflib takes
// as a failed read. The position never passes the size, so the subtraction cannot wrap.
int read_gif_bytes(GifFileType* gif, GifByteType* out, int length) {
  auto* source = static_cast<gif_source*>(gif->UserData);
  const std::size_t n =
      std::min(static_cast<std::size_t>(length), source->bytes->size() - source->position);
  std::memcpy(out, source->bytes->data() + source->position, n);
  source->position += n;
  return static_cast<int>(n);
}

// Frames are whole pictures of the canvas size, not the rectangles stored in the file. A delay of
// -1 means that no frame had a control block; otherwise it is the one read last, in hundredths of
// a second.
struct gif_animation {
  std::vector<indexed_image> frames;
  bool loops = false;
  int delay = -1;
};

bool read_gif(const std::string& bytes, gif_animation& animation) {
  gif_source source{&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, read_gif_bytes, &error);
  if (gif == nullptr) return false;
  // The whole file is decoded into SavedImages first; compositing below then works from memory.
  // From here on each way out closes the file.
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return false;
  }
  // Each frame's whole picture: its rectangle drawn over the canvas as the frame before left
  // it (without its transparent pixels), then disposed of as its control block says.
  const int width = gif->SWidth, height = gif->SHeight;
  // The canvas starts in the background colour, so whatever the first frame leaves uncovered has a
  // defined value.
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(width) * height, gif->SBackGroundColor);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& saved = gif->SavedImages[i];
    const GifImageDesc& desc = saved.ImageDesc;
    // A rectangle that sticks out of the screen is refused before drawing, which keeps the canvas
    // index below within bounds.
    if (desc.Left < 0 || desc.Top < 0 || desc.Left + desc.Width > width ||
        desc.Top + desc.Height > height) {
      DGifCloseFile(gif, &error);
      return false;
    }
    // A zeroed block would name colour 0 as transparent. NO_TRANSPARENT_COLOR equals no pixel
    // byte, so a frame without a control block is drawn whole.
    GraphicsControlBlock timing{};
    timing.TransparentColor = NO_TRANSPARENT_COLOR;
    if (DGifSavedExtensionToGCB(gif, i, &timing) == GIF_OK) animation.delay = timing.DelayTime;
    // Kept for DISPOSE_PREVIOUS, which has to bring back the canvas as it was before this frame
    // was drawn.
    const std::vector<std::uint8_t> before = canvas;
    for (int y = 0; y < desc.Height; ++y)
      for (int x = 0; x < desc.Width; ++x) {
        const GifByteType v = saved.RasterBits[y * desc.Width + x];
        if (v != timing.TransparentColor)
          canvas[static_cast<std::size_t>((desc.Top + y) * width + desc.Left + x)] = v;
      }
    indexed_image image;
    image.width = width;
    image.height = height;
    image.pixels = canvas;
    // The encoder is given one palette for the whole animation, so each frame gets the global
    // colour map.
    const ColorMapObject* map = gif->SColorMap;
    for (int c = 0; c < map->ColorCount; ++c)
      image.palette.push_back({map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue});
    for (int e = 0; e < saved.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = saved.ExtensionBlocks[e];
      // The looping extension is known by its 11-byte identifier. Its presence is what counts
      // here; the repeat count is not read.
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0)
        animation.loops = true;
    }
    animation.frames.push_back(std::move(image));
    // Disposal comes after the picture was copied out: it changes what the next frame is drawn
    // over, not what this frame shows.
    if (timing.DisposalMode == DISPOSE_PREVIOUS) canvas = before;
    if (timing.DisposalMode == DISPOSE_BACKGROUND)
      for (int y = 0; y < desc.Height; ++y)
        std::memset(canvas.data() + (desc.Top + y) * width + desc.Left, gif->SBackGroundColor,
                    static_cast<std::size_t>(desc.Width));
  }
  DGifCloseFile(gif, &error);
  return true;
}

// The frames the viewer presents for an object, and its palette, run in this process.
struct reference_run {
  // One buffer of SCREEN_BYTES palette indices for each presented frame, in order.
  std::vector<std::vector<std::uint8_t>> frames;
  palette_levels palette;
};

// Gives the expected side of the comparisons: the viewer's own frame loop drives the headless
// display, and what that display kept becomes the reference.
reference_run run_here(const zm_object& object, std::uint32_t frames) {
  show_state state;
  start_for_test(state, object, frames);
  // Asked for before the loop runs, since the frames are kept while they are presented.
  headless_keep_frames(frames);
  run_frame_loop(state);
  reference_run run;
  // The bytes are copied out, so the result no longer depends on what the display does with its
  // buffers later.
  for (std::size_t i = 0; i < headless_kept_count(); ++i)
    run.frames.emplace_back(headless_kept_frame(i), headless_kept_frame(i) + SCREEN_BYTES);
  run.palette = headless_palette();
  return run;
}

// Stretches a 6-bit level to 8 bits by repeating its top two bits at the bottom, so both ends are
// reached: 0 stays 0, 63 becomes 252 | 3 = 255, and 32 becomes 128 | 2 = 130.
std::uint8_t widened(std::uint8_t v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

// Checks an image against a frame enlarged scale times, and its palette.
void expect_image_of(const indexed_image& image, const std::vector<std::uint8_t>& frame,
                     const palette_levels& palette, int scale) {
  // The sizes are asserted first because the loops index the frame by them. A failed ASSERT leaves
  // this helper only; the calling test goes on.
  ASSERT_EQ(image.width, SCREEN_WIDTH * scale);
  ASSERT_EQ(image.height, SCREEN_HEIGHT * scale);
  // Each source pixel has to fill a block of scale by scale. At scale 3, image pixel (4, 5) is
  // compared with source pixel (1, 1), which is index 1 * 320 + 1 = 321.
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      ASSERT_EQ(image.pixels[static_cast<std::size_t>(y * image.width + x)],
                frame[static_cast<std::size_t>((y / scale) * SCREEN_WIDTH + x / scale)])
          << x << ", " << y;
  ASSERT_EQ(image.palette.size(), 256u);
  for (std::size_t i = 0; i < 256; ++i)
    EXPECT_EQ(image.palette[i],
              (std::array<std::uint8_t, 3>{widened(palette[i][0]), widened(palette[i][1]),
                                           widened(palette[i][2])}))
        << i;
}

// Runs the built program inside the temporary directory, so tests can use bare file names for
// input and output and then list what was left behind.
process_result zmrender(const temp_dir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {program_path("zmrender")};
  argv.insert(argv.end(), args.begin(), args.end());
  process_options options;
  options.cwd = dir.path;
  return run_process(argv, options);
}

// What a complete load prints, ahead of the line with the counts: the bar for reading the file and
// the 64 dots for the intensity table.
const std::string LOADING =
    "Reading ZM file\n[....]\nCreating Phong Intensity Table\n[" + std::string(64, '.') + "]\n";

}  // namespace

// Raw output has no header or separators: frame f starts at byte f * SCREEN_BYTES, so the size
// alone shows how many frames were written.
TEST(Zmrender, RawFramesAreTheBackBuffersAsPresented) {
  temp_dir dir;
  const zm_object torus = sample_torus_object(70, 30, 150, 100);
  dir.write("torus.zm", write_zm_object(torus));
  // No --format is given, so the .raw ending has to select the format.
  const process_result r = zmrender(dir, {"--frames", "5", "--output", "spin.raw", "torus"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string raw = dir.read("spin.raw");
  const reference_run here = run_here(torus, 5);
  // Both counts are asserted before the loop, which would otherwise read past the shorter side.
  ASSERT_EQ(raw.size(), 5u * SCREEN_BYTES);
  ASSERT_EQ(here.frames.size(), 5u);
  for (std::size_t f = 0; f < 5; ++f)
    EXPECT_EQ(0, std::memcmp(raw.data() + f * SCREEN_BYTES, here.frames[f].data(), SCREEN_BYTES))
        << "frame " << f + 1;
  // Guards the comparison itself: if the object stood still, a program that repeated one frame
  // would pass too.
  EXPECT_NE(here.frames[0], here.frames[1]);
  // Down standard output, the same bytes.
  const process_result piped =
      zmrender(dir, {"--frames", "5", "--format", "raw", "-o", "-", "torus"});
  // The name - has no ending to tell the format, hence --format raw above. Equality with the file
  // also means that no console line got mixed into the bytes.
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_TRUE(piped.out == raw);
}

TEST(Zmrender, PngIsTheLastFrameWithThePalette) {
  temp_dir dir;
  const zm_object sphere = sphere_object(100, 40, 26);
  // Written in mixed case but asked for as "sphere", so the run also needs the file to be found
  // whatever its case.
  dir.write("Sphere.ZM", write_zm_object(sphere));
  const reference_run here = run_here(sphere, 3);
  for (int scale : {1, 3}) {
    const process_result r = zmrender(
        dir, {"--scale", std::to_string(scale), "--frames", "3", "--output", "s.png", "sphere"});
    ASSERT_EQ(r.status, 0) << r.err;
    indexed_image image;
    ASSERT_TRUE(read_png(dir.read("s.png"), image));
    // Three frames are rendered and the last, index 2, is the one stored; any other would differ
    // from the reference.
    expect_image_of(image, here.frames[2], here.palette, scale);
  }
}

// --vga: the last frame as the window shows it, 4:3 at 320 x 240 times the scale.
TEST(Zmrender, VgaPngIsTheWindowsPicture) {
  temp_dir dir;
  const zm_object sphere = sphere_object(100, 40, 26);
  dir.write("SPHERE.ZM", write_zm_object(sphere));
  const reference_run here = run_here(sphere, 3);
  for (int scale : {1, 3}) {
    const process_result r = zmrender(dir, {"--vga", "--scale", std::to_string(scale), "--frames",
                                            "3", "--output", "s.png", "sphere"});
    ASSERT_EQ(r.status, 0) << r.err;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    // The --vga picture is read as RGB, where the plain PNG above has to be indexed.
    ASSERT_TRUE(read_rgb_png(dir.read("s.png"), width, height, pixels));
    EXPECT_EQ(width, 320 * scale);
    EXPECT_EQ(height, 240 * scale);
    // EXPECT_TRUE on the comparison, since EXPECT_EQ would try to print both pixel arrays when
    // they differ.
    EXPECT_TRUE(pixels == vga_picture_rgb(here.frames[2].data(), here.palette, scale)) << scale;
  }
}

TEST(Zmrender, GifHoldsEveryFrameAndLoops) {
  temp_dir dir;
  const zm_object cube = cube_object(50);
  dir.write("CUBE.ZM", write_zm_object(cube));
  // The ending is in capitals here and still has to select GIF.
  const process_result r =
      zmrender(dir, {"--frames", "12", "--scale", "2", "--output", "cube.GIF", "cube"});
  ASSERT_EQ(r.status, 0) << r.err;
  gif_animation animation;
  ASSERT_TRUE(read_gif(dir.read("cube.GIF"), animation));
  const reference_run here = run_here(cube, 12);
  // Asserted before indexing, and it also shows that no frame was dropped or merged.
  ASSERT_EQ(animation.frames.size(), 12u);
  for (std::size_t f = 0; f < 12; ++f)
    expect_image_of(animation.frames[f], here.frames[f], here.palette, 2);
  EXPECT_TRUE(animation.loops);
  // The reader leaves -1 where no control block was found, so this also proves that a delay was
  // written.
  EXPECT_GT(animation.delay, 0);
}

// Frames that change nowhere, in one pixel at each edge, everywhere, and in all 256 colours:
// each decodes to the whole frame it was, at every scale.
TEST(Zmrender, GifFramesOfChangedRectanglesDecodeWhole) {
  using frame = std::vector<std::uint8_t>;
  const frame black(SCREEN_BYTES, 0);
  // Takes the frame by value, so black itself never changes and calls can be nested to set several
  // pixels.
  auto with = [](frame f, int x, int y, std::uint8_t v) {
    f[static_cast<std::size_t>(y * SCREEN_WIDTH + x)] = v;
    return f;
  };
  frame every_colour(SCREEN_BYTES), noise(SCREEN_BYTES);
  // A fixed seed makes the noise the same on each run. The top byte is used because the low bits
  // of such a generator repeat after short periods.
  std::uint32_t seed = 1;
  for (std::size_t i = 0; i < every_colour.size(); ++i) {
    // 7 is odd, so i * 7 modulo 256 runs through all 256 values before it repeats.
    every_colour[i] = static_cast<std::uint8_t>(i * 7);
    seed = seed * 1103515245u + 12345u;
    noise[i] = static_cast<std::uint8_t>(seed >> 24);
  }
  // Differs from every_colour only inside a 20 by 20 block from (150, 90) to (169, 109), a change
  // well away from the edges.
  frame patch = every_colour;
  for (int y = 90; y < 110; ++y)
    for (int x = 150; x < 170; ++x) patch[static_cast<std::size_t>(y * SCREEN_WIDTH + x)] = 255;
  // The order matters, since what counts is the change from one frame to the next. Going from the
  // pixel at (319, 199) to the one at (319, 0) changes both, so that rectangle is column 319 over
  // 200 rows. Both repeated pairs, black and noise, change nothing.
  const std::vector<frame> frames = {black,
                                     black,
                                     with(black, 0, 0, 9),
                                     with(black, 319, 199, 9),
                                     with(black, 319, 0, 255),
                                     with(with(black, 0, 199, 1), 200, 50, 2),
                                     every_colour,
                                     patch,
                                     noise,
                                     noise,
                                     black};
  // These pointers borrow the buffers in frames, which is const and outlives the encoding.
  std::vector<const std::uint8_t*> pointers;
  for (const frame& f : frames) pointers.push_back(f.data());
  // Levels stay within 0 to 63. The first two hold the low and the high six bits of i, so no two
  // entries are equal and a misplaced one shows: entry 200 is {8, 50, 7}.
  palette_levels palette{};
  for (std::size_t i = 0; i < 256; ++i)
    palette[i] = {static_cast<std::uint8_t>(i & 63), static_cast<std::uint8_t>(i >> 2), 7};
  for (int scale : {1, 3}) {
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(encode_gif(pointers, palette, scale, 3, bytes));
    gif_animation animation;
    ASSERT_TRUE(read_gif(std::string(bytes.begin(), bytes.end()), animation));
    // Frames without a change have to stay frames of their own, or the animation would come out
    // shorter than its input.
    ASSERT_EQ(animation.frames.size(), frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f) + ", scale " + std::to_string(scale));
      expect_image_of(animation.frames[f], frames[f], palette, scale);
    }
  }
}

// Run with a name alone, so this pins the defaults: PNG, one frame, scale 1, and an output named
// after the input.
TEST(Zmrender, PrintsShowsLinesAndWhatItWrote) {
  temp_dir dir;
  dir.write("cube.zm", write_zm_object(cube_object(50)));
  const process_result r = zmrender(dir, {"cube"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, LOADING + "Verts: 8   Faces: 12\nWrote cube.png: 1 frame, 320 x 200\n");
  EXPECT_EQ(r.err, "");
  // The exact listing also shows that no temporary file stays behind after the write.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"cube.png", "cube.zm"}));
}

TEST(Zmrender, NamesTheDataFileAsShowDoes) {
  // No ending, a different one, a directory in front, one that only begins like .zm, and a name of
  // 256 characters.
  const std::string typed_names[] = {"cube", "ship.dat", "models/Torus", "a.zmx",
                                     std::string(253, 'a') + ".zm"};
  for (const std::string& typed : typed_names) {
    char program[] = "program";
    // argv needs writable characters while typed is const, hence the copy. The closing null is
    // what main would receive.
    std::string argument = typed;
    char* argv[] = {program, argument.data(), nullptr};
    render_options options;
    parse_render_options(2, argv, options);
    // The viewer's own parser supplies the expected name, so the two programs cannot drift apart
    // in how they complete it.
    EXPECT_EQ(options.data_file, parse_command_line(2, argv)) << typed;
    EXPECT_EQ(options.typed, typed);
  }
}

TEST(Zmrender, FilesTheViewerCannotShow) {
  temp_dir dir;
  // The smallest object that loads, with three vertices and one face; each bad file below is this
  // one with a single thing wrong.
  zm_object triangle =
      triangle_object({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {0, 1, 2}, {{0, 0, 256}});
  std::vector<unsigned char> bytes = write_zm_object(triangle);
  // Cut inside the face records: one dot for the vertices, then the read fails.
  dir.write("short.zm", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 25));
  std::vector<unsigned char> five = bytes;
  // Index 24 is also the last byte that the 25-byte cut above keeps.
  five[24] = 5;  // vertices_per_face
  dir.write("five.zm", five);
  zm_object bad_index = triangle;
  // Valid indices are 0 to 2 here, so 9 is out of range although the file itself is well formed.
  bad_index.face_indices = {0, 1, 9};
  dir.write("index.zm", write_zm_object(bad_index));
  struct example {
    std::string name, out, err;
    int status;
  };
  // The started bar is closed with its bracket and a line end on standard output, while the
  // failure goes to standard error. A missing file fails before anything is printed, and its
  // message has the completed name in capitals.
  const example examples[] = {
      {"short", "Reading ZM file\n[.   ]\n", "zmrender: short.zm: the file ends too soon\n", 1},
      {"missing", "", "zmrender: MISSING.ZM: No such file or directory\n", 1},
      {"five", "Reading ZM file\n[.   ]\n",
       "zmrender: five.zm: Faces with 5 vertex indices cannot be shown (only 3 or 4)\n", 1},
      {"index", "Reading ZM file\n[.   ]\n",
       "zmrender: index.zm: Face 0 uses vertex 9, but the object has 3 vertices\n", 1},
  };
  for (const example& e : examples) {
    const process_result r = zmrender(dir, {e.name});
    EXPECT_EQ(r.status, e.status) << e.name;
    EXPECT_EQ(r.out, e.out) << e.name;
    EXPECT_EQ(r.err, e.err) << e.name;
  }
  // A failed run leaves no picture, not even a partial one.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"five.zm", "index.zm", "short.zm"}));
}

// The weights of each source pixel in a smaller picture: thirds where 3 pixels become 2, the
// rounded mean where all become one.
TEST(Zmrender, ShrinkingAveragesThePixelsEachCovers) {
  // Both pixel lists are RGB bytes, three for each pixel, rows from the top.
  struct shrink_case {
    int width, height, to_width, to_height;
    std::vector<std::uint8_t> from, to;
  };
  // From 3 pixels to 2, each result covers one and a half: (2 * 0 + 90) / 3 = 30 and (90 + 2 *
  // 210) / 3 = 170. The single pixel has red 3 / 4, green 1019 / 4 and blue 1 / 4, rounded to 1,
  // 255 and 0. Equal sizes change nothing.
  const shrink_case cases[] = {
      {3, 1, 2, 1, {0, 0, 0, 90, 90, 90, 210, 210, 210}, {30, 30, 30, 170, 170, 170}},
      {1, 3, 1, 2, {0, 3, 6, 90, 93, 96, 210, 213, 216}, {30, 33, 36, 170, 173, 176}},
      {2, 2, 1, 1, {0, 255, 1, 1, 255, 0, 1, 255, 0, 1, 254, 0}, {1, 255, 0}},
      {2, 1, 2, 1, {7, 8, 9, 10, 11, 12}, {7, 8, 9, 10, 11, 12}},
  };
  for (const shrink_case& c : cases)
    EXPECT_EQ(shrink_rgb(c.from, c.width, c.height, c.to_width, c.to_height), c.to)
        << c.width << " x " << c.height << " to " << c.to_width << " x " << c.to_height;
  // 128 * 3 / 4 is 96. For a width of 1 the exact height is 0.75, and it must not drop to 0.
  EXPECT_EQ(fitted_4_3(128).height, 96);
  EXPECT_EQ(fitted_4_3(1).height, 1);
}

// --thumbnail SIZE: frame 110 at 4:3, SIZE wide, under any name, with nothing said; at 320 and
// 640 the --vga picture itself.
TEST(Zmrender, ThumbnailIsTheReadmeFrameFittedIntoTheSquare) {
  temp_dir dir;
  const zm_object sphere = sphere_object(100, 40, 26);
  dir.write("SPHERE.ZM", write_zm_object(sphere));
  const reference_run here = run_here(sphere, THUMBNAIL_FRAMES);
  // Points into here, which stays untouched for the rest of the test.
  const std::uint8_t* frame = here.frames.back().data();
  // The first two are whole multiples of 320 and need no shrinking; the others do.
  for (int size : {320, 640, 256, 100}) {
    SCOPED_TRACE(size);
    const process_result r =
        zmrender(dir, {"--thumbnail", std::to_string(size), "-o", "thumb.tmp", "sphere"});
    // The ending .tmp names no picture format, yet the file has to read back as a PNG.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(read_rgb_png(dir.read("thumb.tmp"), width, height, pixels));
    EXPECT_EQ(width, size);
    EXPECT_EQ(height, size * 3 / 4);
    // Rounded up, so the picture is drawn at least as large as wanted and only ever shrunk: 256
    // gives 575 / 320 = 1, and 640 gives 959 / 320 = 2.
    const int scale = (size + 319) / 320;
    const std::vector<std::uint8_t> vga = vga_picture_rgb(frame, here.palette, scale);
    if (size % 320 == 0)
      EXPECT_TRUE(pixels == vga);
    else
      EXPECT_TRUE(pixels == shrink_rgb(vga, 320 * scale, 240 * scale, width, height));
  }
}

TEST(Zmrender, NoThumbnailOfAFileItCannotDraw) {
  temp_dir dir;
  // The length is given because the bytes contain zeros, which would end a plain C string early.
  dir.write("short.zm", std::string("\x07\x00\x03\x00", 4));
  // Three vertices and a line but no face, so there is no surface to draw.
  dir.write("lines.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2\n");
  // The PNG signature and the start of its header chunk, then zeros: recognisable as a picture by
  // its first bytes, but not a model.
  dir.write("pic.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + std::string(40, '\0'));
  for (const char* name : {"short", "missing", "lines.obj", "pic.png"}) {
    const process_result r = zmrender(dir, {"--thumbnail", "128", "-o", "thumb.png", name});
    // Unlike the ordinary run in FilesTheViewerCannotShow, the exit status alone tells of the
    // failure.
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.out + r.err, "") << name;
  }
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"lines.obj", "pic.png", "short.zm"}));
  // The command line is checked as ever, before the quiet run.
  struct refused {
    std::vector<std::string> args;
    std::string err;
  };
  // 0 and 1025 lie just outside the range on either side. The file named is the truncated one, so
  // a message about the option shows that the arguments are checked before it is read.
  const refused cases[] = {
      {{"--thumbnail", "0", "short"},
       "zmrender: --thumbnail takes a whole number from 1 to 1024, not 0\n"},
      {{"--thumbnail", "1025", "short"},
       "zmrender: --thumbnail takes a whole number from 1 to 1024, not 1025\n"},
      {{"--thumbnail", "128", "--vga", "short"}, "zmrender: --thumbnail: not with --vga\n"},
  };
  for (const refused& c : cases) {
    const process_result r = zmrender(dir, c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
  }
}
