/*
 * Checks image encoding and decoding in memory and through files. PNG data comes from the codec's
 * own encoder, while JPEG input is made here with libjpeg. Pixels are read as 32-bit words with
 * alpha in the top byte, then red, green and blue. Failures are expected as a null result plus a
 * message.
 */
#include "engine/render/ImageCodec.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

// Builds a JPEG of one solid colour in memory, so decoded pixels can be compared with known values
// wherever they are sampled.
std::string EncodeJpeg(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    jpeg_compress_struct info;
    // The standard handler ends the process on a fatal libjpeg error, so no return codes are
    // checked here.
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    // Starting from null and zero makes libjpeg allocate the output buffer itself; it stays ours
    // to free after the compressor is destroyed.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Defaults depend on the input colour space, so that must be set first, and the quality after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(w) * 3);
    for (int x = 0; x < w; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
    // libjpeg advances next_scanline itself; the same row is written each time.
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The length is passed explicitly because JPEG data can contain zero bytes. Finishing the
    // compression above is what makes the pointer and size final.
    std::string bytes(reinterpret_cast<char*>(out), size);
    std::free(out);
    return bytes;
}

TEST(ImageCodec, PngRoundTripKeepsPremultipliedPixels) {
    Texture t(3, 2);
    t.Pixels()[0] = 0xff3fb8af;  // opaque teal
    t.Pixels()[1] = 0x80400000;  // half-transparent red, premultiplied
    t.Pixels()[5] = 0x00000000;
    std::string error;
    auto back = DecodeImage(EncodePng(t), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->Height(), 2);
    EXPECT_EQ(back->Pixels()[0], 0xff3fb8afu);
    EXPECT_EQ(back->Pixels()[1] >> 24, 0x80u);
    // PNG stores unpremultiplied colour, so 0x40 at alpha 0x80 is scaled up and back, which can
    // round off by one.
    EXPECT_NEAR(int((back->Pixels()[1] >> 16) & 0xff), 0x40, 1);
    EXPECT_EQ(back->Pixels()[5], 0u);
}

TEST(ImageCodec, JpegDecodesOpaqueColour) {
    std::string error;
    auto t = DecodeImage(EncodeJpeg(16, 8, 200, 100, 50), &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->Width(), 16);
    EXPECT_EQ(t->Height(), 8);
    // Row 2, column 3 of the 16-wide image. JPEG is lossy, hence the tolerance of 3 per channel.
    const uint32_t p = t->Pixels()[8 * 4 + 3];
    EXPECT_EQ(p >> 24, 0xffu);
    EXPECT_NEAR(int((p >> 16) & 0xff), 200, 3);
    EXPECT_NEAR(int((p >> 8) & 0xff), 100, 3);
    EXPECT_NEAR(int(p & 0xff), 50, 3);
}

TEST(ImageCodec, BadBytesGiveAnErrorNotACrash) {
    Texture t(4, 4);
    const std::string png = EncodePng(t);
    const std::string jpeg = EncodeJpeg(8, 8, 1, 2, 3);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "hello, not an image"},
        {"truncated png", png.substr(0, png.size() / 2)},
        {"png header only", png.substr(0, 8)},
        {"truncated jpeg", jpeg.substr(0, 20)},
        {"jpeg magic only", "\xff\xd8\xff"},
    };
    // The error string is fresh for each case, so a message left by an earlier one cannot satisfy
    // the check.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(DecodeImage(c.bytes, &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(ImageCodec, WritesAndLoadsFiles) {
    const auto dir = std::filesystem::temp_directory_path() / "kelto-codec-test";
    std::filesystem::create_directories(dir);
    Texture t(2, 2);
    t.Pixels()[3] = 0xff112233;
    WritePng(t, dir / "a.png");
    auto back = LoadImageFile(dir / "a.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Pixels()[3], 0xff112233u);
    std::string error;
    EXPECT_EQ(LoadImageFile(dir / "missing.png", &error), nullptr);
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
