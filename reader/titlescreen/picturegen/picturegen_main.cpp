// Makes the six title pictures as image blocks:
//   tipstream_picturegen <directory>
// The blocks are kept in reader/titlescreen/pictures; run this after a
// change of the artwork and commit what it writes.
#include <fstream>
#include <iostream>

#include "title_artwork.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tipstream_picturegen <directory>\n";
        return 2;
    }
    for (const PictureSpec& spec : TitlePictureSpecs()) {
        const auto block = DrawPicture(spec);
        if (!block) {
            std::cerr << "tipstream_picturegen: the lettering does not fit " << spec.file_name
                      << '\n';
            return 1;
        }
        const std::string path = std::string(argv[1]) + "/" + spec.file_name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(block->data()),
                  static_cast<std::streamsize>(block->size()));
        out.close();
        if (!out) {
            std::cerr << "tipstream_picturegen: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
