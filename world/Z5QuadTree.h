#pragma once
// A streaming quad tree: its root cell, its own counted template loads, the rebuild
// operations that scripts use to make a tree from its text, the builder that
// distributes authored objects into cells, and the writer of the text.
//
// Builder (GenTree): the root covers centre ± totalLength; a cell of length L splits at
// its centre into quadrants of centre ± L/2 (integer halves) that each cover their
// centre ± L (a loose tree: a child's range is its parent's length); an object goes
// down into the quadrant of its centre (rightDown on a centre line) when its square
// lies strictly inside that cover, or when its extents are below half of L; otherwise
// it stays. A cell of length minLength or less (or of no length left) keeps everything.
//
// Text (ToLua): "root =", "{", the root's block, "}"; a block is the cell's centre and
// range, its records under "gameObjects" (prefabPath, parentPath, localPosition,
// localRotation, localScale, layer, name, lightmapInfo, childLayer) and its children's
// blocks under "leftUp", "leftDown", "rightUp", "rightDown", indented by tabs. Floats
// in the general form of 7 significant digits; NaN and infinities as the expressions
// (0/0), (1/0) and (-1/0). Texts are quoted with the Lua escapes for backslashes,
// their quote mark, line breaks and control bytes, so the text read back as Lua gives
// the same names and runs nothing else; other texts stand as they are.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/engine/AssetTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/lua/Lua.h"
#include "world/SceneObjectSerializeInfo.h"
#include "world/TreeNode.h"

namespace world {

// A template of the tree's own map.
struct ObjectTemplateInfo {
  std::string name;
  engine::Ref<engine::TemplateAsset> templ;
  int refCount = 0;
};

// One authored object, the builder's input.
struct SceneObjectInfo {
  engine::Ref<engine::GameObject> sceneObject;
  engine::Vector3 center;  // of the object's bounds; x and z are used
  float extents = 0;       // half the side of its square on x and z
  std::string parentPath;  // not read by the builder
  std::shared_ptr<SceneObjectSerializeInfo> serializeInfo;
};

class Z5QuadTree {
 public:
  static constexpr int minCount = 1;
  // Cells written below this depth are left out of the text (logged): Lua could not read
  // tables nested deeper back.
  static constexpr int kMaxTextDepth = 100;

  std::shared_ptr<TreeNode> root;
  core::OrderedMap<std::string, ObjectTemplateInfo> templateMap;

  static std::shared_ptr<Z5QuadTree> CreateTree(engine::Vector3 center, int range);
  // A new cell in the parent's slot "leftUp", "leftDown" or "rightUp", any other type
  // meaning rightDown. A missing parent raises std::invalid_argument.
  std::shared_ptr<TreeNode> AddNode(const std::shared_ptr<TreeNode>& parent, const std::string& type,
                                    engine::Vector3 center, int range, lua::Function onSceneObjectLoad);
  std::shared_ptr<SceneObjectSerializeInfo> AddNodeSceneObjectInfo(const std::shared_ptr<TreeNode>& cell,
                                                                   std::string templatePath, std::string parentPath,
                                                                   engine::Vector3 localPosition,
                                                                   engine::Vector3 localRotation,
                                                                   engine::Vector3 localScale, std::string layer,
                                                                   std::string name);
  // Counted synchronous load: the template (null when it does not load). An asset there
  // that is not an object template raises std::runtime_error.
  engine::TemplateAsset* AddSceneObject(const std::string& path);
  void RemoveSceneObject(const std::string& path);

  void GenTree(const std::vector<SceneObjectInfo>& list, engine::Vector3 center, int totalLength, int minLength);
  std::string ToLua() const;
  void printNode(const TreeNode* cell, int depth, std::string& text) const;

  // A text as a quoted Lua string: `quote` around it, and escapes for the backslash,
  // that quote, line breaks and control bytes; every other byte as it is.
  static std::string Quote(std::string_view text, char quote);
  // A float of the text: the general form of 7 digits, or a Lua expression for NaN and
  // the infinities.
  static std::string Number(float value);

 private:
  // Indentation deeper than this is written at this depth.
  static constexpr int kMaxIndent = 1000;
  struct Printing {
    std::uint64_t traversal;
    int level;  // cells below the first one written
    bool cut;   // cells were left out
  };
  void PrintNode(const TreeNode& cell, int depth, std::string& text, Printing& p) const;
};

}  // namespace world
