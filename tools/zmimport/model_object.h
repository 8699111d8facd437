#pragma once
// A model of another kind given to zmrender or zminfo where a ZM object is expected: the
// object that zmimport would write of it with its defaults, or FACECONV of a DXF drawing,
// made in memory.

#include <string>
#include <vector>

#include "format/file_kind.h"
#include "format/zm_file.h"

namespace zm::tools::zmimport {

// True for the kinds made into an object here: those zmimport reads, and DXF.
bool object_made_of(format::model_kind kind);

// The bytes of the object made of the model at path, said in one line on standard error
// ("TORUS.OBJ: an OBJ model, imported as zmimport would"). A model that cannot be made into
// one is refused as zmimport or FACECONV refuses it, naming path.
std::vector<unsigned char> object_of_model(const std::string& path, format::model_kind kind);

// held (the file's first bytes, as read_zm_file reads them) holding that object instead, whole.
void hold_object_of_model(format::zm_file& held, const std::string& path, format::model_kind kind);

}  // namespace zm::tools::zmimport
