// Header lines of a page load: the headers stream's "Name: value" CR LF
// lines, and the header block that may lead a post data stream.
#pragma once

#include <string>
#include <utility>
#include <vector>

using HeaderLine = std::pair<std::string, std::string>;

// Splits "Name: value" lines (CR LF or LF ended); lines without a colon and
// empty lines are skipped; blanks around the value are trimmed.
std::vector<HeaderLine> ParseHeaderLines(const std::string& aText);

// A post data stream starts with header lines of its own ended by an empty
// line; a stream that starts with CR LF has none. Returns the header lines'
// text and moves the body after the empty line into aBody. A stream without
// an empty line is all body.
std::string SplitPostData(const std::string& aPostData, std::string& aBody);

// The value of the first header named aName (case-insensitive), or null.
const std::string* FindHeader(const std::vector<HeaderLine>& aLines, const char* aName);
