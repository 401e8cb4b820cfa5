#pragma once
// CFixedImageSource: a download source for an image that is already compiled
// (an image file, a test). Its checks pass; CompileImage returns the image.

#include "downloadsource.h"

namespace tovik {

class CFixedImageSource : public IDownloadSource {
public:
    // chipCount sets the compile progress range 8 x (chipCount - 2).
    explicit CFixedImageSource(std::vector<std::string> image, int chipCount = 3)
        : m_image(std::move(image)), m_chipCount(chipCount)
    {}

    CDownloadCheck CheckProgram() override { return {m_chipCount, {}}; }
    bool RebuildVariables() override { return true; }
    bool CheckVariableUse() override { return true; }
    std::vector<std::string> CompileImage(std::atomic<int32_t>& compiledCount) override
    {
        compiledCount.store(m_chipCount);
        return m_image;
    }

private:
    std::vector<std::string> m_image;
    int m_chipCount;
};

} // namespace tovik
