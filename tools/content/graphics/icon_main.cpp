// Paints the desktop icon in the layout of the hicolor icon theme:
//   vx_icon_gen OUT_DIR SIZE...
// writes OUT_DIR/<SIZE>x<SIZE>/apps/vantorix.png for each size, so that
// OUT_DIR can be installed as share/icons/hicolor as it is.

#include "icon.h"
#include "key_colour.h"
#include "png_writer.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

using namespace vantorix::content;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: vx_icon_gen OUT_DIR SIZE...\n";
    return 2;
  }
  try {
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
      const int size = std::stoi(argv[i]);
      if (size < 16 || size > 1024) throw std::runtime_error(std::string("icon size out of range: ") + argv[i]);
      const std::string name = std::to_string(size) + "x" + std::to_string(size);
      const std::filesystem::path dir = out / name / "apps";
      std::filesystem::create_directories(dir);
      WritePng((dir / "vantorix.png").string(), PaintIcon(size), &kFuchsia);
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "vx_icon_gen: " << error.what() << "\n";
    return 1;
  }
}
