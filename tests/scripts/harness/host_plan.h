// The two files through which a test and its host program talk. Both lie in the run's folder.
#pragma once

namespace tesmar {

/// One order a line: "answer ok" or "answer cancel" for the next box, and "post FRAME MESSAGE WPARAM LPARAM" for a
/// message to the main window ahead of that frame, counted from 1.
inline constexpr char kHostPlanFile[] = "host_plan.txt";

/// The boxes that appeared, each as "caption: text" and a zero byte.
inline constexpr char kHostBoxesFile[] = "host_boxes.txt";

}  // namespace tesmar
