// The failures of the subtitle core. Each is an exception whose what() is the message the
// user sees; the core itself catches none of them.
#pragma once

#include <stdexcept>
#include <string>

namespace lumaro {

/// An input file exists but cannot be opened for reading.
class EFOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An output file cannot be created or written.
class EFCreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An output that is to be kept exists already: nothing was written.
class EFBestaatAl : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The text of one file would be more than the line list holds (4 GiB). what() is the
/// system's wording of EFBIG: "File too large".
class ETeGroot : public std::length_error {
public:
    ETeGroot();
};

/// An input file is not well-formed UTF-8, or cannot be read in the encoding chosen.
class EEncodingError : public std::runtime_error {
public:
    EEncodingError();
    explicit EEncodingError(const std::string &melding);
    /// The file is not UTF-8 and no encoding could be told that reads it: the programs add
    /// how the user can name one.
    bool nietHerkend = false;
};

/// A time-stamp field is not a valid integer.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    /// The line of the input file whose time failed, counted from 1 as the file's line read
    /// cuts them; 0 when the text did not come from a file.
    long regel = 0;
};

inline constexpr const char *geenMappingMelding
    = "No mapping for the Unicode character exists in the target multi-byte code page";

} // namespace lumaro
