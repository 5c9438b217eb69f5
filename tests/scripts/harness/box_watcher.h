// Records the message boxes of this thread and answers them before they are shown, so that no test waits for a click.
#pragma once

#include <functional>
#include <string>

namespace tesmar {

enum class BoxAnswer { kOk, kCancel };

class BoxWatcher {
public:
    /// Is given each box as "caption: text".
    using Handler = std::function<BoxAnswer(const std::string& box)>;

    /// One watcher at a time.
    explicit BoxWatcher(Handler handler);
    ~BoxWatcher();

    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;
};

}  // namespace tesmar
