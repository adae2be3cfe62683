// Build step: turns a Hershey .jhf font into a C++ source file that holds
// the font block, so that no font file is read at run time.
//   tipstream_fontconv <font.jhf> <NAME> <function> <output.cpp>
#include <fstream>
#include <iostream>

#include "graphics/blocks/font_block.h"
#include "hershey_font.h"

namespace {

bool WriteBlockSource(const std::string& path, const std::string& function,
                      const std::vector<uint8_t>& block, const std::string& origin) {
    std::ofstream out(path, std::ios::binary);
    out << "// Made at build time by tipstream_fontconv from " << origin << "; do not edit.\n"
        << "#include \"graphics/builtin_fonts.h\"\n\n"
        << "namespace {\nconst uint8_t kBlock[] = {";
    for (size_t i = 0; i < block.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(block[i]) << ',';
    }
    out << "\n};\n}  // namespace\n\n"
        << "std::span<const uint8_t> " << function << "() { return kBlock; }\n";
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: tipstream_fontconv <font.jhf> <NAME> <function> <output.cpp>\n";
        return 2;
    }
    const std::string name = argv[2];
    if (name.size() != 4) {
        std::cerr << "tipstream_fontconv: the font name must have four characters\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "tipstream_fontconv: cannot read " << argv[1] << '\n';
        return 1;
    }
    const auto font = ReadHersheyFont(in, name);
    if (!font) {
        std::cerr << "tipstream_fontconv: " << argv[1] << " is not a Hershey font\n";
        return 1;
    }
    if (!WriteBlockSource(argv[4], argv[3], EncodeFontBlock(*font), argv[1])) {
        std::cerr << "tipstream_fontconv: cannot write " << argv[4] << '\n';
        return 1;
    }
    return 0;
}
