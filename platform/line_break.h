#pragma once
// Where lines break, for any font: Chinese between characters, closing punctuation kept at the end
// of a line rather than starting the next, Latin words at a space when the line has one. `fit`
// says how many leading code points of a text fit in the width. No SDL here: the web backend,
// whose browser measures the text, breaks lines with it too.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The lines of `text`: at each '\n' (a '\r' before it dropped) and, with wrapWidth > 0, wherever
// a line would pass it.
std::vector<std::string> breakLines(std::string_view text, int wrapWidth,
                                    const std::function<int(std::string_view)>& fit);

}  // namespace plat
