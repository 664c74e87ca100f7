// The user's choices of tidying, on their own so that the window can hold them without the
// reader's headers.
#pragma once

namespace lumaro {

/// The user's choices of tidying; with all of them on (the default) a file is tidied fully.
struct TMooiKeuzes {
    /// Bracketed annotations ("[door slams]") are removed.
    bool annotaties = true;
    /// Long cues are split and long lines broken; off, each cue stays whole and keeps its own
    /// lines, a "<br>" among them.
    bool regels = true;
    /// A cue that starts while the one before it runs is moved to meet it halfway.
    bool tijden = true;
};

} // namespace lumaro
