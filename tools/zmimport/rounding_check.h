#pragma once
// What rounding a placed model to whole units does to its surface, and the scale at which it
// would leave the surface as it was read.

#include <cstddef>
#include <optional>

#include "tools/zmimport/scale_mesh.h"
#include "tools/zmimport/surface_check.h"
#include "tools/zmimport/triangle_mesh.h"
#include "tools/zmimport/weld_mesh.h"

namespace zm::tools::zmimport {

struct rounding_effect {
  surface_counts as_read;     // the surface before rounding
  surface_counts rounded;     // after rounding and welding
  std::size_t flattened = 0;  // faces that lie on a line in whole units but not as read
  bool harmful() const { return rounded.worse_than(as_read) || flattened > 0; }
};

// The faces whose three different corners lie on one line, as the coordinates stand.
std::size_t count_flat_triangles(const triangle_mesh& mesh);

// Rounds the placed mesh to whole units and welds it (weld_rounded_mesh), as the import does,
// and tells what that did to the surface of joined, the same mesh before it was placed by
// choice; as_read, where given, is count_surface(joined). The surface is counted only where
// corners were joined or faces dropped, and the faces flat before rounding only where faces
// were dropped as flat (placing a copy of joined again), so that a model rounding leaves
// alone costs nothing more.
struct rounded_mesh {
  weld_result welded;
  rounding_effect effect;
};
rounded_mesh round_and_weld(triangle_mesh& placed, const triangle_mesh& joined,
                            const scale_choice& choice, const surface_counts* as_read = nullptr);

// Places a copy of joined (its equal corners joined) by choice with the largest coordinate
// fit_to, rounds and welds it as the import does, and tells what that did to the surface.
rounding_effect round_at_fit(const triangle_mesh& joined, scale_choice choice, int fit_to,
                             const surface_counts* as_read = nullptr);

// Rounds a placed model to whole units without joining the corners that round to one point,
// so that its faces keep the edges they had as read; faces the rounding leaves flat (two
// corners at one point, or three on a line) stay, and faces doubled as read are dropped.
struct kept_corners {
  std::size_t flat = 0;       // faces flat in whole units
  std::size_t duplicate = 0;  // faces dropped as doubled
};
kept_corners round_keeping_corners_apart(triangle_mesh& placed);

// The smallest fit above from, up to the 16-bit limit, at which rounding is not harmful, or
// none when even the limit is. Each answer is the outcome of rounding at that fit.
std::optional<int> fit_keeping_surface(const triangle_mesh& joined, const scale_choice& choice,
                                       int from);

}  // namespace zm::tools::zmimport
