#pragma once
// Records the input of a live session as an input script: every event the engine's Input
// applies, under the number of the frame that applied it.
#include "platform/content/InputScript.hpp"

#include <fstream>
#include <functional>
#include <memory>

namespace lb {

class InputRecorder {
public:
    // `frameNumber` tells the frame being applied (the engine's frame count).
    InputRecorder(Input& input, std::function<std::uint64_t()> frameNumber);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Also writes the lines to a file as they come; false with a message when it cannot
    // be created.
    bool WriteTo(const std::string& path, std::string& error);
    // Stops listening and closes the file; false with a message when writing it failed
    // on the way (a full disk), so the session is not reported as recorded.
    bool Stop(std::string* error = nullptr);

    const InputScript& script() const { return script_; }

private:
    void OnEvent(const InputEvent& e);

    Input& input_;
    std::function<std::uint64_t()> frameNumber_;
    InputScript script_;
    std::unique_ptr<std::ofstream> file_;
    std::string path_;
    bool listening_ = false;
};

} // namespace lb
