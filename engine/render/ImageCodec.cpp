/*
 * Turns PNG and JPEG bytes into ARGB32 textures, and textures back into PNG bytes or files. The
 * leading bytes choose the decoder: PNG goes through Cairo's stream reader and is painted onto a
 * surface over a new texture, while JPEG goes through libjpeg into packed RGB rows that are then
 * repacked pixel by pixel. A failed decode gives a null texture, with the reason handed up through
 * Fail. Both PNG directions use callbacks whose closure pointer carries the state: a read
 * position, or the string being built.
 */
#include "engine/render/ImageCodec.h"

#include <cairo.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Files.h"
#include "engine/render/Handles.h"

namespace engine {

namespace {

bool IsPng(std::string_view b) {
    return b.size() >= 8 && b.substr(0, 8) == "\x89PNG\r\n\x1a\n";
}
bool IsJpeg(std::string_view b) {
    return b.size() >= 3 && b.substr(0, 3) == "\xff\xd8\xff";
}

void Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
}

struct PngReader {
    std::string_view bytes;
    size_t offset = 0;
};

// Serves a read in full or not at all. The offset never passes the end, so the subtraction cannot
// wrap: with 10 bytes, offset 8 and length 4, 2 < 4 gives a read error and nothing is copied.
cairo_status_t ReadPngChunk(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->bytes.size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// Copies any Cairo image surface into a texture, converting the format by painting it onto an
// ARGB32 surface that shares the texture's pixels.
std::shared_ptr<Texture> TextureFromSurface(cairo_surface_t* source) {
    const int w = cairo_image_surface_get_width(source);
    const int h = cairo_image_surface_get_height(source);
    auto texture = std::make_shared<Texture>(w, h);
    const SurfacePtr target = SurfaceOver(*texture);
    {
        const ContextPtr cr(cairo_create(target.get()));
        // SOURCE replaces the target's pixels, alpha included, where the default OVER would blend
        // with what the texture already held.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr.get(), source, 0, 0);
        cairo_paint(cr.get());
    }
    // The texture is read directly as memory from here on, so Cairo must first finish any pending
    // drawing into it.
    cairo_surface_flush(target.get());
    return texture;
}

std::shared_ptr<Texture> DecodePng(std::string_view bytes, std::string* error) {
    PngReader reader{bytes};
    const SurfacePtr surface(cairo_image_surface_create_from_png_stream(ReadPngChunk, &reader));
    // Cairo reports failure through a surface in an error state, not a null pointer, so the status
    // is what must be tested.
    const cairo_status_t status = cairo_surface_status(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) return TextureFromSurface(surface.get());
    Fail(error, std::string("bad PNG: ") + cairo_status_to_string(status));
    return nullptr;
}

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the
// decoder, which holds only plain data across the jump.
struct JpegError {
    // Must stay the first member: OnJpegError casts libjpeg's pointer to the manager back to the
    // whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

void OnJpegWarning(j_common_ptr, int) {}  // corrupt-data warnings: keep what decodes

// Decodes into `pixels` (RGB rows); false with `message` filled on failure.
bool DecodeJpegRows(std::string_view bytes, std::vector<unsigned char>& pixels, int& width,
                    int& height, char* message) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.manager);
    err.manager.error_exit = OnJpegError;
    err.manager.emit_message = OnJpegWarning;
    // setjmp returns 0 when first called and 1 when OnJpegError jumps back here. The jump runs no
    // destructors, so the pixel vector belongs to the caller and the decompressor is destroyed by
    // hand on each return.
    if (setjmp(err.jump)) {
        std::strcpy(message, err.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        std::strcpy(message, "CMYK JPEG is not supported");
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Goes between the two calls: reading the header picks a default output space, and starting
    // the decompression fixes it. Grey pictures also come out as three bytes a pixel this way.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    pixels.resize(size_t(width) * height * 3);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the
        // row: at width 100, row 2 starts at byte 600.
        JSAMPROW row = pixels.data() + size_t(info.output_scanline) * width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::shared_ptr<Texture> DecodeJpeg(std::string_view bytes, std::string* error) {
    std::vector<unsigned char> rgb;
    int width = 0, height = 0;
    char message[JMSG_LENGTH_MAX] = {};
    if (!DecodeJpegRows(bytes, rgb, width, height, message)) {
        Fail(error, std::string("bad JPEG: ") + message);
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(width, height);
    uint32_t* out = texture->Pixels();
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i) {
        const unsigned char* p = &rgb[i * 3];
        // JPEG has no alpha, so each pixel is opaque and its premultiplied value equals the plain
        // colour: bytes 12, 34, 56 (hex) become 0xff123456.
        out[i] = 0xff000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return texture;
}

cairo_status_t AppendPngChunk(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Goes by content alone, so a file with a misleading extension still decodes.
std::shared_ptr<Texture> DecodeImage(std::string_view bytes, std::string* error) {
    if (IsPng(bytes)) return DecodePng(bytes, error);
    if (IsJpeg(bytes)) return DecodeJpeg(bytes, error);
    Fail(error, bytes.empty() ? "no image data" : "not a PNG or JPEG image");
    return nullptr;
}

std::shared_ptr<Texture> LoadImageFile(const std::filesystem::path& path, std::string* error) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const std::exception& e) {
        Fail(error, e.what());
        return nullptr;
    }
    // Collected locally so that the path can be put in front of the decoder's reason before the
    // caller sees it.
    std::string reason;
    auto texture = DecodeImage(bytes, &reason);
    if (!texture) Fail(error, path.string() + ": " + reason);
    return texture;
}

std::string EncodePng(const Texture& texture) {
    std::string png;
    // The temporary surface lives until the end of this statement, which covers the whole write.
    // Cairo turns premultiplied colours back into the straight alpha PNG uses.
    cairo_surface_write_to_png_stream(SurfaceOver(texture).get(), AppendPngChunk, &png);
    return png;
}

void WritePng(const Texture& texture, const std::filesystem::path& path) {
    WriteFileAtomically(path, EncodePng(texture), false);
}

}  // namespace engine
