/*
 * Breaks text into lines that fit a terminal. WrapToWidth splits the text at its newlines and
 * hands each line to WrapLine, which returns it untouched when it fits and otherwise feeds it, a
 * word and then its following blanks at a time, to a LineWrapper. The wrapper builds the current
 * line, moves it to the finished text at a break, and hands both back in Finish.
 */
#include "platform/terminal/WordWrap.h"

#include <cstddef>

#include "platform/terminal/ProgressLine.h"

namespace platform {

namespace {

void TrimBlanks(std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
}

class LineWrapper {
public:
    // The first line keeps its full indent, but continuations drop one wider than half the limit,
    // so room for words remains. With a limit of 10, five blanks are repeated and six are not.
    LineWrapper(const std::string& indent, std::size_t limit)
        : m_indent(indent.size() * 2 <= limit ? indent : std::string()), m_limit(limit), m_current(indent) {}

    void AddWord(std::string word) {
        if (m_hasWord && Columns() + TextColumns(word) > m_limit) Break();
        while (Columns() + TextColumns(word) > m_limit) {
            // No column is left, for instance after a deep first indent, so the word starts on a
            // new line before anything is cut.
            if (Columns() >= m_limit) {
                Break();
                continue;
            }
            const std::size_t room = m_limit - Columns();
            m_current += CutToColumns(word, room);
            word.erase(0, CutToColumns(word, room).size());
            Break();
        }
        m_current += word;
        m_hasWord = true;
    }
    void AddBlanks(const std::string& blanks) { m_current += blanks; }

    std::string Finish() {
        // Blanks at the end of the last line stay if they fit; only an overlong line loses them.
        if (Columns() > m_limit) TrimBlanks(m_current);
        return m_done + m_current;
    }

private:
    std::size_t Columns() const { return TextColumns(m_current); }
    void Break() {
        TrimBlanks(m_current);
        m_done += m_current + "\n";
        m_current = m_indent;
        m_hasWord = false;
    }

    std::string m_indent;
    std::size_t m_limit;
    std::string m_current;
    std::string m_done;
    bool m_hasWord = false;
};

std::string WrapLine(const std::string& line, std::size_t limit) {
    if (TextColumns(line) <= limit) return line;
    std::size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos) return line;
    LineWrapper wrapper(line.substr(0, at), limit);
    while (at < line.size()) {
        std::size_t wordEnd = line.find(' ', at);
        if (wordEnd == std::string::npos) wordEnd = line.size();
        std::size_t blanksEnd = line.find_first_not_of(' ', wordEnd);
        if (blanksEnd == std::string::npos) blanksEnd = line.size();
        wrapper.AddWord(line.substr(at, wordEnd - at));
        wrapper.AddBlanks(line.substr(wordEnd, blanksEnd - wordEnd));
        at = blanksEnd;
    }
    return wrapper.Finish();
}

}  // namespace

std::string WrapToWidth(const std::string& text, int width) {
    if (width <= 1) return text;
    const auto limit = static_cast<std::size_t>(width - 1);
    std::string wrapped;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        // For the last line end is npos, and substr stops at the end of the text whatever the
        // large count.
        wrapped += WrapLine(text.substr(start, end - start), limit);
        if (end == std::string::npos) return wrapped;
        wrapped += '\n';
        start = end + 1;
    }
}

}  // namespace platform
