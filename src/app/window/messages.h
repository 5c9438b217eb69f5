// The engine's own window messages. Hosts and scripts may send and watch them, so the numbers are fixed.
#pragma once

#include "core/diag/log.h"

namespace tesmar {

/// To the main window.
enum : unsigned {
    kMsgProgressQuarter = 0x1406,  ///< From the progress bar, like the next two.
    kMsgProgressHalf = 0x1407,
    kMsgProgressThreeQuarters = 0x1408,
    kMsgObjectLoaded = 0x1501,
    kMsgStartUp = 0x1502,
    kMsgIgnored = 0x1506,
    kMsgClose = 0x1509,
    kMsgOpenStartPage = 0x150E,
    kMsgOpenClosingPage = 0x150F,
    kMsgFieldText1 = kMsgStatusText,  ///< A text (lParam) of a length (wParam) for a text field.
    kMsgFieldText2 = 0x1517,
    kMsgFieldText3 = 0x1518,
    kMsgFieldText4 = 0x1519,
    kMsgPageShown = 0x151A,  ///< This and the next five run one of the page's event lists.
    kMsgPageCustom = 0x151E,
    kMsgPageLoaded = 0x151F,
    kMsgPageStarted = 0x1520,
    kMsgPageFailed = 0x1521,
    kMsgPageQuit = 0x1522,
    kMsgMediaEvent = 0x1528,
};

/// To the controls of the start window.
enum : unsigned {
    kMsgProgressReset = 0x1403,  ///< wParam is the number of steps, lParam the colour.
    kMsgProgressStep = 0x1404,   ///< wParam steps are done.
    kMsgAppendText = 0x1405,     ///< A text (lParam) of a length (wParam).
};

/// The identifiers of the controls. Those of the buttons come back as WM_COMMAND.
enum ControlId : int { kProgressBarId = 1, kStartButtonId = 2, kQuitButtonId = 3, kTextFieldId = 4 };

}  // namespace tesmar
