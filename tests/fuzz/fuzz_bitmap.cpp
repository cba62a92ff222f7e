// Feeds arbitrary bytes to the Windows bitmap decoder, the path every glyph, wallpaper
// and stored desktop picture takes. Beyond the sanitizers it checks what the decoder
// promises: a bounded picture, and one that survives our own encoding unchanged.

#include "platform/Bitmap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_bitmap: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QImage image = platform::decodeWindowsBitmap(bytes);
    if (image.isNull())
        return 0;
    if (image.format() != QImage::Format_RGB32)
        fail("decoded picture is not RGB32");
    if (image.width() > platform::maxBitmapSide || image.height() > platform::maxBitmapSide ||
        qint64(image.width()) * image.height() > platform::maxBitmapPixels)
        fail("decoded picture exceeds the limits");
    if (!bytes.startsWith("BM"))
        fail("accepted a file without the signature");
    // Keep the round trip cheap on the large pictures run-length data can claim.
    if (qint64(image.width()) * image.height() <= 512 * 512) {
        const QImage again = platform::decodeWindowsBitmap(platform::encodeWindowsBitmap(image));
        if (again != image)
            fail("encoding and decoding changed the picture");
    }
    return 0;
}
