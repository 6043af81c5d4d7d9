#include "world/Z5QuadTree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/core/Numbers.h"
#include "platform/engine/Log.h"
#include "resources/Z5AssetBundleLoader.h"

namespace world {

namespace {

using engine::Vector3;

std::shared_ptr<TreeNode> NewCell(Vector3 center, float range) {
  auto cell = std::make_shared<TreeNode>();
  cell->center = center;
  cell->range = range;
  return cell;
}

// ---- builder ----

enum Quadrant { kLeftUp, kLeftDown, kRightUp, kRightDown };

Quadrant PickQuadrant(const Vector3& c, const Vector3& cell) {
  if (c.x < cell.x && c.z < cell.z) return kLeftUp;
  if (c.x < cell.x && c.z > cell.z) return kLeftDown;
  if (c.x > cell.x && c.z < cell.z) return kRightUp;
  return kRightDown;
}

// Whether an object of centre C and half-size cl goes into the quadrant of centre P that
// covers P ± pl.
bool Contains(const Vector3& p, float pl, const Vector3& c, float cl) {
  if (c.z + cl < p.z + pl && c.x + cl < p.x + pl && c.x - cl > p.x - pl && c.z - cl > p.z - pl) return true;
  return cl < 0.5f * pl;
}

void Keep(TreeNode& cell, const SceneObjectInfo* object) {
  if (object->sceneObject) cell.objects.push_back(object->sceneObject);
  if (object->serializeInfo) cell.serializeInfo.push_back(object->serializeInfo);
}

void BuildCell(TreeNode& cell, const std::vector<const SceneObjectInfo*>& objects, int length, int minLength) {
  const int h = length / 2;
  const float hf = static_cast<float>(h);
  const Vector3 c = cell.center;
  const std::array<Vector3, 4> centres = {Vector3(c.x - hf, c.y, c.z - hf), Vector3(c.x - hf, c.y, c.z + hf),
                                          Vector3(c.x + hf, c.y, c.z - hf), Vector3(c.x + hf, c.y, c.z + hf)};
  const float cover = static_cast<float>(length);
  std::array<std::vector<const SceneObjectInfo*>, 4> quadrants;
  for (const SceneObjectInfo* object : objects) {
    const Quadrant q = PickQuadrant(object->center, c);
    if (Contains(centres[q], cover, object->center, object->extents))
      quadrants[q].push_back(object);
    else
      Keep(cell, object);
  }
  // A length that halving cannot shrink further ends the split too, whatever minLength is.
  const bool leaf = length <= minLength || length <= 0;
  for (auto& list : quadrants) {
    if (!leaf && static_cast<int>(list.size()) >= Z5QuadTree::minCount) continue;
    for (const SceneObjectInfo* object : list) Keep(cell, object);
    list.clear();
  }
  std::shared_ptr<TreeNode>* slots[4] = {&cell.leftUp, &cell.leftDown, &cell.rightUp, &cell.rightDown};
  for (int q = 0; q < 4; ++q) {
    if (quadrants[q].empty()) continue;
    *slots[q] = NewCell(centres[q], cover);
    BuildCell(**slots[q], quadrants[q], h, minLength);
  }
}

// ---- text ----

void Tabs(std::string& text, int n) {
  if (n > 0) text.append(static_cast<size_t>(n), '\t');
}

void Vec3(std::string& text, const Vector3& v) {
  text += Z5QuadTree::Number(v.x);
  text += ',';
  text += Z5QuadTree::Number(v.y);
  text += ',';
  text += Z5QuadTree::Number(v.z);
}

}  // namespace

std::shared_ptr<Z5QuadTree> Z5QuadTree::CreateTree(Vector3 center, int range) {
  auto tree = std::make_shared<Z5QuadTree>();
  tree->root = NewCell(center, static_cast<float>(range));
  return tree;
}

std::shared_ptr<TreeNode> Z5QuadTree::AddNode(const std::shared_ptr<TreeNode>& parent, const std::string& type,
                                              Vector3 center, int range, lua::Function onSceneObjectLoad) {
  if (!parent) throw std::invalid_argument("Z5QuadTree.AddNode: the parent cell is missing");
  std::shared_ptr<TreeNode> cell = NewCell(center, static_cast<float>(range));
  cell->onSceneObjectLoad = std::move(onSceneObjectLoad);
  if (type == "leftUp")
    parent->leftUp = cell;
  else if (type == "leftDown")
    parent->leftDown = cell;
  else if (type == "rightUp")
    parent->rightUp = cell;
  else
    parent->rightDown = cell;
  return cell;
}

std::shared_ptr<SceneObjectSerializeInfo> Z5QuadTree::AddNodeSceneObjectInfo(
    const std::shared_ptr<TreeNode>& cell, std::string templatePath, std::string parentPath, Vector3 localPosition,
    Vector3 localRotation, Vector3 localScale, std::string layer, std::string name) {
  if (!cell) throw std::invalid_argument("Z5QuadTree.AddNodeSceneObjectInfo: the cell is missing");
  auto info = std::make_shared<SceneObjectSerializeInfo>();
  info->templatePath = std::move(templatePath);
  info->parentPath = std::move(parentPath);
  info->localPositioon = localPosition;
  info->localRotation = localRotation;
  info->localScale = localScale;
  info->layer = std::move(layer);
  info->name = std::move(name);
  cell->serializeInfo.push_back(info);
  return info;
}

engine::TemplateAsset* Z5QuadTree::AddSceneObject(const std::string& path) {
  if (auto entry = templateMap.find(path); entry != templateMap.end()) {
    ++entry->second.refCount;
    return entry->second.templ.get();
  }
  resources::Z5AssetBundleLoader* loader = resources::Z5AssetBundleLoader::Instance();
  engine::Object* asset = loader ? loader->LoadAsset(path) : nullptr;
  auto* templ = dynamic_cast<engine::TemplateAsset*>(asset);
  if (asset && !templ) {
    loader->UnLoadAsset(path);  // the use the load took
    throw std::runtime_error("InvalidCastException: the asset at " + path + " is not an object template");
  }
  templateMap.insert_or_assign(path, ObjectTemplateInfo{path, templ, 1});
  return templ;
}

void Z5QuadTree::RemoveSceneObject(const std::string& path) {
  auto entry = templateMap.find(path);
  if (entry == templateMap.end()) return;
  if (entry->second.refCount-- > 1) return;
  templateMap.erase(entry);
}

void Z5QuadTree::GenTree(const std::vector<SceneObjectInfo>& list, Vector3 center, int totalLength, int minLength) {
  root = NewCell(center, static_cast<float>(totalLength));
  std::vector<const SceneObjectInfo*> objects;
  objects.reserve(list.size());
  for (const SceneObjectInfo& object : list) objects.push_back(&object);
  BuildCell(*root, objects, totalLength, minLength);
}

std::string Z5QuadTree::Quote(std::string_view text, char quote) {
  std::string out;
  out.reserve(text.size() + 2);
  out += quote;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == quote || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      // Three digits, so a digit after the escape is not read into it.
      out += '\\';
      out += static_cast<char>('0' + c / 100);
      out += static_cast<char>('0' + c / 10 % 10);
      out += static_cast<char>('0' + c % 10);
    } else {
      out += ch;
    }
  }
  out += quote;
  return out;
}

std::string Z5QuadTree::Number(float value) {
  if (std::isnan(value)) return "(0/0)";
  if (std::isinf(value)) return value > 0 ? "(1/0)" : "(-1/0)";
  return core::FormatGeneral(value, 7);
}

std::string Z5QuadTree::ToLua() const {
  if (!root) return {};
  std::string text = "root =\n{\n";
  Printing p{TreeNode::NewTraversal(), 0, false};
  if (root->Reach(p.traversal)) PrintNode(*root, 1, text, p);
  text += "}\n";
  return text;
}

void Z5QuadTree::printNode(const TreeNode* cell, int depth, std::string& text) const {
  Printing p{TreeNode::NewTraversal(), 0, false};
  if (cell && cell->Reach(p.traversal)) PrintNode(*cell, std::min(depth, kMaxIndent), text, p);
}

void Z5QuadTree::PrintNode(const TreeNode& node, int depth, std::string& text, Printing& p) const {
  const TreeNode* cell = &node;
  const int d = depth;
  Tabs(text, d);
  text += "center ={";
  Vec3(text, cell->center);
  text += "},\n";
  Tabs(text, d);
  text += "range=" + Number(cell->range) + ",\n";
  if (!cell->serializeInfo.empty()) {
    Tabs(text, d);
    text += "gameObjects = {\n";
    int k = 0;
    for (const auto& info : cell->serializeInfo) {
      ++k;
      if (!info) continue;
      Tabs(text, d);
      text += '[';
      text += std::to_string(k);
      text += "]={\n";
      Tabs(text, d + 1);
      text += "prefabPath =" + Quote(info->templatePath, '"') + ",\n";
      Tabs(text, d + 1);
      text += "parentPath =" + Quote(info->parentPath, '"') + ",\n";
      Tabs(text, d + 1);
      text += "localPosition ={";
      Vec3(text, info->localPositioon);
      text += "},\n";
      Tabs(text, d + 1);
      text += "localRotation ={";
      Vec3(text, info->localRotation);
      text += "},\n";
      Tabs(text, d + 1);
      text += "localScale ={";
      Vec3(text, info->localScale);
      text += "},\n";
      Tabs(text, d + 1);
      text += "layer =" + Quote(info->layer, '"') + ",\n";
      Tabs(text, d + 1);
      text += "name =" + Quote(info->name, '"') + ",\n";
      Tabs(text, d + 1);
      text += "lightmapInfo ={\n";
      int j = 0;
      for (const auto& lightmap : info->lightmapInfos) {
        if (!lightmap) {
          ++j;
          continue;
        }
        Tabs(text, d + 2);
        text += '[';
        text += std::to_string(j++);
        text += "] = {\n";
        Tabs(text, d + 3);
        text += "name = " + Quote(lightmap->sceneObjectName, '\'') + ",\n";
        Tabs(text, d + 3);
        text += "lightmapIndex = ";
        text += std::to_string(lightmap->lightmapIndex);
        text += ",\n";
        Tabs(text, d + 3);
        const engine::Vector4& so = lightmap->lightmapScaleOffset;
        text += "lightmapScaleOffset = {" + Number(so.x) + "," + Number(so.y) + "," + Number(so.z) + "," +
                Number(so.w) + "},\n";
        Tabs(text, d + 2);
        text += "},\n";
      }
      Tabs(text, d + 1);
      text += "},\n";
      Tabs(text, d + 1);
      text += "childLayer ={\n";
      for (size_t i = 0; i < info->childLayer.size(); ++i) {
        Tabs(text, d + 2);
        text += '[';
        text += std::to_string(i);
        text += "] =";
        text += Quote(info->childLayer[i], '"');
        text += ",\n";
      }
      Tabs(text, d + 1);
      text += "},\n";
      Tabs(text, d);
      text += "},\n";
    }
    Tabs(text, d);
    text += "},\n";
  }
  const std::pair<const char*, const TreeNode*> children[] = {{"leftUp= {\n", cell->leftUp.get()},
                                                              {"leftDown= {\n", cell->leftDown.get()},
                                                              {"rightUp= {\n", cell->rightUp.get()},
                                                              {"rightDown= {\n", cell->rightDown.get()}};
  for (const auto& [key, child] : children) {
    if (!child) continue;
    if (p.level + 1 >= kMaxTextDepth) {
      if (!p.cut)
        engine::Debug::LogError("Z5QuadTree: cells more than " + std::to_string(kMaxTextDepth) +
                                " levels deep are left out of the text");
      p.cut = true;
      continue;
    }
    if (!child->Reach(p.traversal)) continue;  // a cell linked in twice is written once
    Tabs(text, d);
    text += key;
    ++p.level;
    PrintNode(*child, std::min(depth + 1, kMaxIndent), text, p);
    --p.level;
    Tabs(text, d);
    text += "},\n";
  }
}

}  // namespace world
