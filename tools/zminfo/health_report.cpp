/*
 * Turns an examined object into a report, either indented lines or one JSON object, from the
 * object's own counts and flags and the measurements in object_health. Both forms share the
 * section table and the helpers for volume and orientation, so they agree on those values. They
 * differ in extent and numbering: the text counts parts from 1 and sums up those past
 * PARTS_LISTED, while the JSON lists them all and refers to them from 0.
 */
#include "tools/zminfo/health_report.h"

#include <cstdio>

#include "common/shown_name.h"

namespace zm::tools::zminfo {

using namespace zm::common;
using namespace zm::format;

namespace {

// Zero takes the plural. Callers may pass a verb along with the noun so that both agree: "1 face
// repeats", "2 faces repeat".
std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The sum is kept as six times the volume so that it stays whole; the division happens only here.
// A six_volume of 10 prints as 1.7.
std::string volume_of(const part_health& part) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(part.six_volume) / 6.0);
  return text;
}

// Goes by the sign of the summed volume alone. "flat" therefore means a sum of exactly zero, not
// that the faces share a plane, and for an open part the sum also depends on where the origin
// lies.
const char* orientation_of(const part_health& part) {
  return part.six_volume > 0 ? "outward" : part.six_volume < 0 ? "inward" : "flat";
}

struct section_name {
  std::uint16_t flag;
  const char* text;
  const char* json;
};
// The order here is the order of the sections in both reports. The json names are keys scripts may
// match, so they change separately from the text.
constexpr section_name SECTIONS[] = {{FLAG_VERTICES, "vertices", "vertices"},
                                     {FLAG_FACES, "faces", "faces"},
                                     {FLAG_FACE_NORMALS, "face normals", "face_normals"},
                                     {FLAG_VERTEX_NORMALS, "vertex normals", "vertex_normals"}};

// An edge falls under at most one of the three edge counts: one face makes it a boundary edge,
// three or more a crowded one, and only edges of exactly two faces are tested for running the same
// way.
std::string part_line(std::size_t number, const part_health& p) {
  return "    part " + std::to_string(number) + ": " + plural(p.faces, "face", "faces") + ", " +
         plural(p.edges, "edge", "edges") + ", " + (p.closed() ? "closed" : "open") + ", volume " +
         volume_of(p) + " (" + orientation_of(p) + ")\n      " +
         plural(p.boundary_edges, "boundary edge", "boundary edges") + ", " +
         plural(p.crowded_edges, "edge", "edges") + " with three or more faces, " +
         plural(p.same_way_edges, "edge", "edges") + " run the same way by two faces\n      " +
         plural(p.flat_faces, "flat face", "flat faces") + ", " +
         plural(p.duplicate_faces, "duplicate face", "duplicate faces") + "\n";
}

std::string wfix_line(const object_health& h, std::size_t faces) {
  const wfix_reach& w = h.wfix;
  // The order of these tests matters: examine_object fills in the seed only for a rewritable
  // layout, and the lines below dereference the seed.
  if (!w.rewritable) return "  WFIX: cannot rewrite this layout\n";
  if (!w.seed) return "  WFIX: no seed face (every face lies at the origin); nothing is sorted\n";
  // A seed that repeats a vertex belongs to no part. The number is one above the index, to match
  // the part lines, and may name a part that is only summed up there.
  std::string where =
      w.seed_part ? "in part " + std::to_string(*w.seed_part + 1) : "(it repeats a vertex)";
  // The seed face is numbered from 0, unlike the part.
  return "  WFIX: seed face " + std::to_string(*w.seed) + " " + where + ", " +
         (w.seed_flipped ? "turned round to face outward" : "kept as it faces") +
         "; the sort reaches " + std::to_string(w.reached) + " of " +
         plural(faces, "face", "faces") + "\n";
}

}  // namespace

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, a byte such as 0xC3 would be negative and pass for a control character
    // in the test below.
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      // Bytes from 0x80 up go through unchanged, which keeps UTF-8 names intact.
      out += c;
    }
  }
  return out + "\"";
}

std::string health_text(const std::string& name, const zm_object& o, const object_health& h) {
  std::string sections;
  for (const section_name& s : SECTIONS) {
    if (!has_flag(o.flags, s.flag)) continue;
    sections += sections.empty() ? "" : ", ";
    sections += s.text;
  }
  std::string out = shown_name(name) + ": " + plural(o.vertices.size(), "vertex", "vertices") +
                    ", " + plural(o.face_count, "face", "faces") + " of " +
                    std::to_string(o.vertices_per_face) +
                    " indices; sections: " + (sections.empty() ? "none" : sections) + "\n";
  out += "  box: x " + std::to_string(h.low[0]) + " to " + std::to_string(h.high[0]) + ", y " +
         std::to_string(h.low[1]) + " to " + std::to_string(h.high[1]) + ", z " +
         std::to_string(h.low[2]) + " to " + std::to_string(h.high[2]) + "\n";
  out += "  " + plural(h.bytes_after, "byte", "bytes") + " after the object\n";
  if (h.bad_index_faces > 0)
    out += "  " + plural(h.bad_index_faces, "face names", "faces name") +
           " a vertex that is not there\n";
  out += "  " + plural(h.repeating_faces, "face repeats", "faces repeat") + " a vertex\n";
  if (h.unused_vertices > 0)
    out += "  " + plural(h.unused_vertices, "vertex", "vertices") + " used by no face" +
           (h.unused_sets_distance
                ? "; one holds the largest positive coordinate and so sets show's distance\n"
                : "\n");
  out += "  " + plural(h.parts.size(), "part", "parts") + (h.parts.empty() ? "\n" : ":\n");
  // With 13 parts whose last three have 4, 2 and 1 faces, the closing line says "and 3 parts more,
  // of 7 faces in all".
  std::size_t rest_faces = 0;
  for (std::size_t i = 0; i < h.parts.size(); ++i) {
    if (i < PARTS_LISTED) {
      out += part_line(i + 1, h.parts[i]);
    } else {
      rest_faces += h.parts[i].faces;
    }
  }
  if (h.parts.size() > PARTS_LISTED)
    out += "    and " + plural(h.parts.size() - PARTS_LISTED, "part", "parts") + " more, of " +
           plural(rest_faces, "face", "faces") + " in all\n";
  return out + wfix_line(h, o.face_count);
}

std::string health_json(const std::string& name, const zm_object& o, const object_health& h) {
  auto n = [](std::size_t v) { return std::to_string(v); };
  std::string sections;
  for (const section_name& s : SECTIONS) {
    if (!has_flag(o.flags, s.flag)) continue;
    // The separator carries the opening quote and the next line adds the closing one, so two
    // sections give "vertices","faces".
    sections += sections.empty() ? "\"" : ",\"";
    sections += std::string(s.json) + "\"";
  }
  std::string out = "{\"file\":" + json_string(name) + ",\"flags\":" + n(o.flags) +
                    ",\"sections\":[" + sections + "],\"vertices\":" + n(o.vertices.size()) +
                    ",\"faces\":" + n(o.face_count) +
                    ",\"indices_per_face\":" + n(o.vertices_per_face) + ",\"box\":{\"low\":[" +
                    std::to_string(h.low[0]) + "," + std::to_string(h.low[1]) + "," +
                    std::to_string(h.low[2]) + "],\"high\":[" + std::to_string(h.high[0]) + "," +
                    std::to_string(h.high[1]) + "," + std::to_string(h.high[2]) +
                    "]},\"bytes\":" + n(h.file_bytes) + ",\"bytes_after\":" + n(h.bytes_after) +
                    ",\"faces_naming_missing_vertices\":" + n(h.bad_index_faces) +
                    ",\"faces_repeating_a_vertex\":" + n(h.repeating_faces) + ",\"parts\":[";
  for (std::size_t i = 0; i < h.parts.size(); ++i) {
    const part_health& p = h.parts[i];
    // The std::string is needed because two plain character pointers cannot be added.
    out += std::string(i > 0 ? "," : "") + "{\"faces\":" + n(p.faces) + ",\"edges\":" + n(p.edges) +
           ",\"boundary_edges\":" + n(p.boundary_edges) +
           ",\"edges_on_three_or_more_faces\":" + n(p.crowded_edges) +
           ",\"edges_run_the_same_way\":" + n(p.same_way_edges) +
           ",\"closed\":" + (p.closed() ? "true" : "false") + ",\"volume\":" + volume_of(p) +
           ",\"orientation\":\"" + orientation_of(p) + "\",\"flat_faces\":" + n(p.flat_faces) +
           ",\"duplicate_faces\":" + n(p.duplicate_faces) + "}";
  }
  const wfix_reach& w = h.wfix;
  out += "],\"wfix\":{\"rewritable\":" + std::string(w.rewritable ? "true" : "false");
  // Scripts must look at "rewritable" first: the other keys of "wfix" are present only when it is
  // true. seed_part_index counts from 0 into the "parts" array above.
  if (w.rewritable) {
    out += ",\"seed_face\":" + (w.seed ? n(*w.seed) : "null") +
           ",\"seed_part_index\":" + (w.seed_part ? n(*w.seed_part) : "null") +
           ",\"seed_turned\":" + (w.seed_flipped ? "true" : "false") +
           ",\"faces_reached\":" + n(w.reached);
  }
  out += "}";
  // Left out when no vertex is unused, so a missing key means zero.
  if (h.unused_vertices > 0)
    out += ",\"vertices_used_by_no_face\":" + n(h.unused_vertices) +
           ",\"unused_vertex_sets_distance\":" + (h.unused_sets_distance ? "true" : "false");
  return out + "}";
}

}  // namespace zm::tools::zminfo
