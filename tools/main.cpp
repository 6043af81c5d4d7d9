// z5pack SOURCE_DIR BUILD_LIST OUT_DIR [--ablist FILE]: writes the bundles of the build
// list, the manifest bundle and the bundle list.

#include <iostream>
#include <string>
#include <vector>

#include "tools/Pack.h"

int main(int argc, char** argv) {
  std::vector<std::string> positional;
  tools::pack::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--ablist" && i + 1 < argc) {
      options.ablistPath = argv[++i];
    } else if (a == "--help" || a == "-h") {
      positional.clear();
      break;
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 3) {
    std::cerr << "usage: z5pack SOURCE_DIR BUILD_LIST OUT_DIR [--ablist FILE]\n";
    return 2;
  }
  try {
    tools::pack::BuildList list = tools::pack::ReadBuildList(positional[1]);
    tools::pack::Result r = tools::pack::Pack(positional[0], list, positional[2], options);
    std::cout << "z5pack: " << list.bundles.size() << " bundles, " << r.assetCount << " assets, "
              << r.files.size() << " files\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "z5pack: " << e.what() << '\n';
    return 1;
  }
}
