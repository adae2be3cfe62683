// The committed title pictures: their dimensions and sizes, and that the
// generator still makes exactly them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "graphics_test_support.h"
#include "scratch_folder.h"
#include "titlescreen/title_pictures.h"

namespace {

// A file that cannot be opened reads as empty, without an error, so two missing files would
// compare equal.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Expected {
    const char* name;
    // A view of the program's own bytes, not a copy.
    std::span<const uint8_t> block;
    int stored_width, stored_height;
    size_t size;
    int planes;
};

// The stored width and height are one less than the real ones, and the size is six bytes more than
// the rows. For ega_top, 517 pixels take 65 bytes a plane, times 4 planes and 113 rows is 29380,
// and 6 more make 29386.
std::vector<Expected> Pictures() {
    return {{"ega_top", EgaTitlePictures().top, 516, 112, 29386, 4},
            {"ega_bottom", EgaTitlePictures().bottom, 634, 92, 29766, 4},
            {"herc_top", HercTitlePictures().top, 581, 112, 8255, 1},
            {"herc_bottom", HercTitlePictures().bottom, 710, 91, 8194, 1},
            {"cga_top", CgaTitlePictures().top, 516, 64, 4231, 1},
            {"cga_bottom", CgaTitlePictures().bottom, 639, 49, 4006, 1}};
}

TEST(TitlePictures, DimensionsStoredWordsAndBlockSizes) {
    for (const Expected& picture : Pictures()) {
        // Stops the test on a wrong size, so the four header bytes read below are known to exist.
        ASSERT_EQ(picture.block.size(), picture.size) << picture.name;
        // Words are stored low byte first: 516 is the bytes 4 and 2, as 4 + 2 * 256.
        EXPECT_EQ(picture.block[0] | picture.block[1] << 8, picture.stored_width) << picture.name;
        EXPECT_EQ(picture.block[2] | picture.block[3] << 8, picture.stored_height) << picture.name;
    }
}

TEST(TitlePictures, LettersAreDrawnInTheFamilysColours) {
    for (const Expected& picture : Pictures()) {
        const DecodedImage image = DecodeImage(picture.block, picture.planes);
        // Sixteen counters cover what four planes can encode, 0 to 15; one plane gives just 0 and
        // 1.
        std::array<int, 16> counts{};
        for (uint8_t value : image.values) ++counts[value];
        const int total = image.width * image.height;
        if (picture.planes == 4) {
            // The two counts add up to the total only if no other colour occurs.
            EXPECT_EQ(counts[0] + counts[15], total) << picture.name << ": only faces and outlines";
            EXPECT_GT(counts[15], total / 20) << picture.name;
        } else {
            EXPECT_GT(counts[1], total / 10) << picture.name << ": letters set";
            EXPECT_GT(counts[0], counts[1]) << picture.name << ": on an unset background";
        }
        // The lettering leaves a margin free.
        for (int x = 0; x < image.width; ++x) {
            // Only the top and bottom rows are tested; the left and right edges may carry ink.
            EXPECT_EQ(image.At(x, 0), 0) << picture.name;
            EXPECT_EQ(image.At(x, image.height - 1), 0) << picture.name;
        }
    }
}

TEST(TitlePictures, TheGeneratorMakesTheCommittedPictures) {
    const char* generator = std::getenv("PICTUREGEN");
    const char* source = std::getenv("TIPSTREAM_SOURCE");
    // Both variables must be set by whoever runs the test; stopping here keeps a null pointer out
    // of the string and path built below.
    ASSERT_NE(generator, nullptr);
    ASSERT_NE(source, nullptr);
    const ScratchFolder folder("tipstream-pictures");
    const std::filesystem::path out = folder.Path();
    // Runs through the shell and waits for the generator, which gets the scratch folder as its one
    // argument; a non-zero status ends the test before any file is compared.
    ASSERT_EQ(std::system((std::string(generator) + " " + out.string()).c_str()), 0);
    const std::filesystem::path committed =
        std::filesystem::path(source) / "reader/titlescreen/pictures";
    for (const Expected& picture : Pictures()) {
        const std::string file = std::string(picture.name) + ".img";
        EXPECT_EQ(ReadFile(out / file), ReadFile(committed / file)) << file;
        // Ties the committed file to the compiled-in block, which also catches a missing file, as
        // no block is empty.
        EXPECT_EQ(ReadFile(committed / file),
                  std::vector<uint8_t>(picture.block.begin(), picture.block.end()))
            << file << " is what the program holds";
    }
}

}  // namespace
