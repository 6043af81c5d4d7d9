// z5tree OBJECT_LIST OUT_DIR: builds the streaming quad trees of the object list and
// writes each tree's Lua-table text to OUT_DIR/<tree name>.lua.

#include <iostream>
#include <string>

#include "tools/TreeBuild.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::cerr << "usage: z5tree OBJECT_LIST OUT_DIR\n";
    return 2;
  }
  try {
    auto trees = tools::tree::ReadObjectList(argv[1]);
    auto files = tools::tree::Build(trees, argv[2]);
    size_t objects = 0;
    for (const auto& t : trees) objects += t.objects.size();
    std::cout << "z5tree: " << trees.size() << " trees, " << objects << " objects, " << files.size() << " files\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "z5tree: " << e.what() << '\n';
    return 1;
  }
}
