#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <random>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/text.h"
#include "common/text_reader.h"
#include "tests/support/temp_dir.h"

using namespace zm::common;
using namespace zm::test_support;

TEST(UpperString, LettersOnlyAndHighBytesUnchanged) {
  EXPECT_EQ(upper_string("cube.zm"), "CUBE.ZM");
  EXPECT_EQ(upper_string("c:\\models\\a-1_z.zmx"), "C:\\MODELS\\A-1_Z.ZMX");
  EXPECT_EQ(upper_string("\344\366\374abc"), "\344\366\374ABC");
  EXPECT_EQ(upper_string(""), "");
}

std::vector<std::string> all_lines(text_reader& reader) {
  std::vector<std::string> lines;
  std::string line;
  while (reader.read_line(line)) lines.push_back(line);
  return lines;
}

TEST(TextReader, EveryLineEndEndsOneLine) {
  struct case_t {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<case_t> cases = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
      {"a\r\rb", {"a", "", "b"}},
      {"last line without end", {"last line without end"}},
      {"", {}},
      {"\n", {""}},
      {"one\032two\r\n", {"one"}},  // Ctrl-Z ends the text
      {"\032abc", {}},
  };
  for (const case_t& c : cases) {
    text_reader reader(c.text);
    EXPECT_EQ(all_lines(reader), c.lines) << "text: " << c.text;
    EXPECT_TRUE(reader.at_end());
  }
}

TEST(TextReader, LongLinesAreCutTo255) {
  std::string text = std::string(300, 'x') + "\r\nnext\r\n";
  text_reader reader(text);
  std::vector<std::string> lines = all_lines(reader);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], "next");
}

TEST(TextReader, EndIsVisibleAfterTheLastLine) {
  text_reader reader(std::string_view("a\r\nb\r\n"));
  std::string line;
  EXPECT_TRUE(reader.read_line(line));
  EXPECT_FALSE(reader.at_end());
  EXPECT_TRUE(reader.read_line(line));
  EXPECT_TRUE(reader.at_end());
  EXPECT_FALSE(reader.read_line(line));
  EXPECT_EQ(line, "");
}

TEST(TextReader, ByteAccessAndSkipLine) {
  text_reader reader(std::string_view("  10\r\nvalue\nrest"));
  EXPECT_EQ(reader.peek(), ' ');
  EXPECT_EQ(reader.get(), ' ');
  EXPECT_EQ(reader.get(), ' ');
  EXPECT_EQ(reader.get(), '1');
  reader.skip_line();
  std::string line;
  EXPECT_TRUE(reader.read_line(line));
  EXPECT_EQ(line, "value");
  reader.skip_line();
  EXPECT_TRUE(reader.at_end());
  EXPECT_EQ(reader.get(), -1);
}

// Reading a file through small buffers splits CR LF pairs and long lines across refills.
TEST(TextReader, FileThroughTinyBuffersReadsTheSame) {
  temp_dir dir;
  std::string text = "first\r\nsecond\rthird\n" + std::string(400, 'y') + "\r\n\r\nend\032junk";
  dir.write("t.txt", text);
  text_reader whole(text);
  std::vector<std::string> expected = all_lines(whole);
  for (std::size_t buffer : {1u, 2u, 3u, 7u, 32768u}) {
    input_file file(open(dir.file("t.txt").c_str(), O_RDONLY));
    ASSERT_TRUE(file.is_open());
    text_reader reader(file, buffer, error_site{0, 0});
    EXPECT_EQ(all_lines(reader), expected) << "buffer " << buffer;
  }
}

// A line longer than LINE_HELD is handed out cut to that, from memory and through buffers of
// any size alike, and the next line starts where it should.
TEST(TextReader, WholeLinesAreHeldToTheirFirstPart) {
  temp_dir dir;
  const std::string head(text_reader::LINE_HELD, 'x');
  const std::string text = head + std::string(5000, 'y') + "\r\nnext\n";
  dir.write("t.txt", text);
  text_reader in_memory(text);
  input_file file(open(dir.file("t.txt").c_str(), O_RDONLY));
  text_reader through_buffer(file, 4096, error_site{0, 0});
  for (text_reader* reader : {&in_memory, &through_buffer}) {
    std::string_view line;
    ASSERT_TRUE(reader->next_line(line));
    EXPECT_TRUE(line == head);
    ASSERT_TRUE(reader->next_line(line));
    EXPECT_EQ(line, "next");
    EXPECT_FALSE(reader->next_line(line));
  }
}

// The line rules spelled out byte by byte: the text ends at the first Ctrl-Z; a line ends at
// CR, LF or CR LF and keeps its first 255 characters.
std::vector<std::string> lines_by_the_rules(std::string text) {
  text = text.substr(0, text.find('\032'));
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = i;
    while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
    lines.push_back(text.substr(i, std::min<std::size_t>(j - i, 255)));
    if (j == text.size()) break;
    i = j + 1;
    if (text[j] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

// Random texts whose line ends fall at every place within an 8-byte word and across buffer
// ends, with bytes just beside CR and LF in value, high bytes, long lines and Ctrl-Z.
TEST(TextReader, RandomTextsFollowTheLineRulesThroughAnyBuffer) {
  std::mt19937 random(5);
  const std::string alphabet = std::string("ab \t\013\014\016\212\215\377\r\n\r\n", 14);
  temp_dir dir;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const std::size_t length = random() % 700;
    while (text.size() < length) {
      if (random() % 40 == 0) text.append(250 + random() % 20, 'x');  // about the cut
      text += alphabet[random() % alphabet.size()];
    }
    if (random() % 8 == 0) text.insert(random() % (text.size() + 1), 1, '\032');
    const std::vector<std::string> expected = lines_by_the_rules(text);
    text_reader memory(text);
    ASSERT_EQ(all_lines(memory), expected) << "round " << round;
    dir.write("r.txt", text);
    for (std::size_t buffer : {1u, 5u, 8u, 9u, 16u, 17u, 64u, 4096u}) {
      input_file file(open(dir.file("r.txt").c_str(), O_RDONLY));
      text_reader reader(file, buffer, error_site{0, 0});
      ASSERT_EQ(all_lines(reader), expected) << "round " << round << ", buffer " << buffer;
    }
  }
}

// skip_line passes over exactly one line by the same rules.
TEST(TextReader, SkipLinePassesOverOneLine) {
  const std::string text = std::string(20, 'a') + "\r\r\n" + std::string(300, 'b') + "\n\rc\r\nd";
  text_reader reader(text);
  std::string line;
  reader.skip_line();  // the a's, at CR
  ASSERT_TRUE(reader.read_line(line));
  EXPECT_EQ(line, "");  // CR LF
  reader.skip_line();   // the b's, at LF
  ASSERT_TRUE(reader.read_line(line));
  EXPECT_EQ(line, "");  // CR
  reader.skip_line();   // c, at CR LF
  ASSERT_TRUE(reader.read_line(line));
  EXPECT_EQ(line, "d");
  EXPECT_TRUE(reader.at_end());
}
