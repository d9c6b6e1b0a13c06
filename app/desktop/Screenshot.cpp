/*
 * Copies the back buffer into memory, turns the rows over and hands them to stb_image_write as
 * 3-byte RGB. It needs a current GL context.
 */
#include "app/desktop/Screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <vector>

#include "app/desktop/GlObjects.h"

bool WriteScreenshot(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "screenshot " + path + ": nothing drawn yet";
        return false;
    }
    const auto stride = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> pixels(stride * static_cast<size_t>(height));
    // GL pads rows to 4 bytes by default: at width 5 a row would take 16 bytes instead of 15, and
    // the read would overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; PNG's top-down.
    std::vector<unsigned char> flipped(pixels.size());
    // With height 3, output row 0 comes from GL row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(height - 1 - y)),
                    stride, flipped.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y)));
    if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(stride))) {
        error = "screenshot " + path + ": cannot write the file (missing folder or no permission?)";
        return false;
    }
    return true;
}
