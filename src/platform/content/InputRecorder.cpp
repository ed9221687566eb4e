/*
 * Turns applied input events into ScriptEvents, kept in a script in memory and, after a successful
 * WriteTo, also appended to a file. The constructor hooks OnEvent into Input; Stop unhooks it and
 * closes the file. Axis and pointer values are clamped to the ranges InputScript::Parse accepts.
 */
#include "platform/content/InputRecorder.hpp"

#include "platform/FileCheck.hpp"

#include <cmath>

namespace lb {

InputRecorder::InputRecorder(Input& input, std::function<std::uint64_t()> frameNumber)
    : input_(input), frameNumber_(std::move(frameNumber)) {
    // The hook holds `this`, so it has to be gone before the recorder is; the destructor sees to
    // that through Stop. The Input must outlive the recorder.
    input_.SetRecordHook([this](const InputEvent& e) { OnEvent(e); });
    listening_ = true;
}

InputRecorder::~InputRecorder() {
    Stop();
}

bool InputRecorder::WriteTo(const std::string& path, std::string& error) {
    if (const std::string why = FileCheck::WhyNotWritable(path); !why.empty()) {
        error = path + ": cannot be written: " + why;
        return false;
    }
    file_ = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*file_) {
        file_.reset();
        error = path + ": cannot be written";
        return false;
    }
    path_ = path;
    *file_ << "# recorded input: FRAME ACTION [ARGS]\n";
    // Events recorded before the file was opened go in first, so it covers the session from its
    // start.
    for (const ScriptEvent& e : script_.events())
        *file_ << InputScript::Format(e) << '\n';
    return true;
}

bool InputRecorder::Stop(std::string* error) {
    // listening_ makes a second Stop, such as the destructor's, leave the hook alone.
    if (listening_) input_.SetRecordHook({});
    listening_ = false;
    bool ok = true;
    if (file_) {
        file_->flush();
        // Checked after the flush and again after the close, since buffered lines may fail to
        // reach the disk only then.
        ok = file_->good();
        file_->close();
        ok = ok && !file_->fail();
    }
    file_.reset();
    if (!ok && error) *error = path_ + ": cannot be written (the disk may be full)";
    return ok;
}

void InputRecorder::OnEvent(const InputEvent& in) {
    ScriptEvent e;
    e.frame = frameNumber_ ? frameNumber_() : 0;
    using A = ScriptEvent::Action;
    switch (in.type) {
    case InputEvent::Type::Key:
        e.action = in.down ? A::Down : A::Up;
        e.key = in.key;
        break;
    case InputEvent::Type::Text:
        // A script line holds one line of text; typed text never needs a line break.
        for (const char c : in.text)
            if (c != '\n' && c != '\r') e.text += c;
        // Text made only of line breaks leaves nothing to record, and Parse refuses a text line
        // without text.
        if (e.text.empty()) return;
        e.action = A::Text;
        break;
    case InputEvent::Type::Axis:
        e.action = A::Axis;
        // An axis of 1.5 is recorded as 1, and -3 as -1.
        e.value = std::fmax(-1.0f, std::fmin(1.0f, in.axis));
        break;
    case InputEvent::Type::Pointer:
        e.action = in.pointer.phase == PointerPhase::Press  ? A::Press
                   : in.pointer.phase == PointerPhase::Move ? A::Move
                                                            : A::Release;
        e.point = {std::fmax(0.0f, std::fmin(InputScript::kViewWidth, in.pointer.position.x)),
                   std::fmax(0.0f, std::fmin(InputScript::kViewHeight, in.pointer.position.y))};
        break;
    }
    script_.Add(e);
    if (file_) *file_ << InputScript::Format(e) << '\n';
}

} // namespace lb
