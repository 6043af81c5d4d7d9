#pragma once
// The world builder: from an object list, builds streaming quad trees with GenTree and
// writes each tree's Lua-table text ("root =" ...) to <out>/<tree name>.lua, which the
// game reads back with require.
//
// Object list (JSON):
//   {"trees": [{"name": "large", "center": [0, 0, 0], "totalLength": 64, "minLength": 16}, ...],
//    "objects": [{"tree": "large", "name": "hill", "template": "world/hill.prefab",
//                 "parent": "WorldRoot", "position": [x, y, z], "rotation": [x, y, z],
//                 "scale": [x, y, z], "layer": "", "extents": 12,
//                 "center": [x, y, z],
//                 "lightmaps": [{"name": "hill", "index": 0, "scaleOffset": [x, y, z, w]}],
//                 "childLayers": ["Water", ...]}, ...]}
// Tree names are plain names (letters, digits, "_" and "-"). Of an object, "tree",
// "name" and "template" are required; "center" (the centre of its bounds, x and z
// used) defaults to its position, "scale" to [1, 1, 1], the rest to zeros and empty
// texts and lists. Objects go to their tree in list order.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "world/Z5QuadTree.h"

namespace tools::tree {

class TreeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TreeEntry {
  std::string name;
  engine::Vector3 center;
  int totalLength = 0;
  int minLength = 0;
  std::vector<world::SceneObjectInfo> objects;
};

// Raises TreeError naming `source` and the fault.
std::vector<TreeEntry> ParseObjectList(std::string_view json, const std::string& source = "<object list>");
std::vector<TreeEntry> ReadObjectList(const std::string& file);

// The text of one tree.
std::string TreeText(const TreeEntry& entry);

// Writes every tree's text; the files written, in tree order. Raises TreeError when a
// file cannot be written.
std::vector<std::string> Build(const std::vector<TreeEntry>& trees, const std::string& outDir);

}  // namespace tools::tree
