/*
 * Turns a cell's name and value into the lines that the host prints. showCell puts a single value
 * on the name's line, hands larger arrays to addTable and then adds the message, one marked line
 * for each of its own. Their lines pass through addLine, which cuts blanks at the end.
 */
#include "host/printer.hpp"

#include "host/coercion.hpp"

#include <algorithm>
#include <sstream>

namespace Host {

namespace {

constexpr std::string_view indent = "    ", gutter = "  ";

std::string show(const Value& value) {
    return value.isError() ? std::string(errorName(value.error())) : toText(value).value();
}

void addLine(std::string& lines, const std::string& line) {
    // For a blank line the search gives npos, and npos + 1 is 0, so nothing but the line end is
    // added.
    lines.append(line, 0, line.find_last_not_of(' ') + 1) += '\n';
}

/// Numbers stand to the right of their column and all else to the left.
void addTable(std::string& lines, const Value& array) {
    std::vector<std::size_t> widths(array.columns());
    for (std::size_t i = 0; i < array.size(); ++i)
        widths[i % widths.size()] = std::max(widths[i % widths.size()], show(array.at(i)).size());

    for (std::size_t r = 0; r < array.rows(); ++r) {
        std::string line(indent);
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const Value element = array.at(r, c);
            // Cannot underflow, since each width is the longest text of its column from the same
            // show().
            const std::string text = show(element), padding(widths[c] - text.size(), ' ');
            line.append(element.isNumber() ? padding + text : text + padding).append(gutter);
        }
        addLine(lines, line);
    }
}

} // namespace

std::string showCell(const std::string& name, const Value& value) {
    std::string lines;
    const bool isTable = value.isArray() && value.size() > 1;
    addLine(lines, name + " = " + (isTable ? "" : show(value.elements().front())));
    if (isTable)
        addTable(lines, value);

    std::istringstream message(value.message());
    for (std::string line; std::getline(message, line);)
        if (!line.empty())
            addLine(lines, std::string(indent) + "! " + line);
    return lines;
}

} // namespace Host
