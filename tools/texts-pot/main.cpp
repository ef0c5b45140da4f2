// Writes the template of the translations, po/cascadix.pot, from the
// program's own table of texts (src/texts/texts.h): every text by its name
// (msgctxt) and English (msgid), with a comment that says what it is and
// the rule its translation must keep.  `make po` runs it and merges the
// template into each po/*.po with msgmerge, as translators expect.
#include <cstdio>
#include <string>
#include <string_view>

#include "texts/texts.h"

namespace {

using namespace cascadix;

// A PO string: in double quotes, with C's escapes; a text of several lines
// one line of the file each, after an empty first piece.
std::string quoted(std::string_view text) {
    std::string out;
    // A newline at the very end does not make a text count as several lines: "a\n" stays one
    // piece, while "a\nb" becomes "" followed by "a\n" and "b" on lines of their own.
    const bool lines =
        text.find('\n') != std::string_view::npos && text.find('\n') + 1 < text.size();
    out += lines ? "\"\"\n\"" : "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
            if (lines && i + 1 < text.size()) {
                out += "\"\n\"";
            }
        } else {
            // Bytes other than quotes, backslashes and newlines pass through unchanged, so UTF-8
            // text stays as it is.
            out += c;
        }
    }
    return out + "\"";
}

// What a text is and where it shows, where its name does not say it.
struct Note {
    // Must equal the entry's name in the table of texts to the letter; a note whose name matches
    // none is dropped without a message.
    std::string_view name;
    std::string_view note;
};
constexpr Note Notes[] = {
    {"title subtitle", "Title screen, row 17: centred in the title box."},
    {"title telephone", "Title screen, row 22: centred; the number stays."},
    {"title prompt", "Title screen, row 25 from column 13; the cursor waits one column after it."},
    {"help line",
     "Counter screen, row 25: the keys in the first 57 cells, the maker's name in columns 58 to "
     "79."},
    {"binary label", "Readout label: the value follows in column 11."},
    {"hexadecimal label", "Readout label: the value follows in column 11."},
    {"decimal label", "Readout label: the value follows in column 11."},
    {"clock count label", "The clock pulses counted so far; the number follows in column 10."},
    {"predict question",
     "Predict mode, row 24 from column 12: the question before a step, before the tally."},
    {"predict right", "Predict mode: a right guess; {said} and {shown} are hexadecimal digits."},
    {"predict wrong", "Predict mode: a wrong guess; {shown} is the value the readout shows."},
    {"predict right ripple",
     "Predict mode: a right guess of a momentary value, shown while a change ripples down the "
     "chain; {count} is the count it is on its way to."},
    {"predict wrong ripple",
     "Predict mode: a wrong guess, the value shown a momentary one on its way to {count}."},
    {"predict tally", "Predict mode: the tally after the answer, with its leading blank."},
    {"table header",
     "The step table (CSV): eleven column names separated by commas; none may hold a comma."},
    {"spoken step",
     "The page's sentence for a screen reader; {pulses} is \"spoken no pulse\", \"spoken one "
     "pulse\" or \"spoken pulses\"."},
    {"spoken no pulse",
     "Before the first pulse, at step 0: the number is 0, in the grammatical number your "
     "language gives 0."},
    {"spoken counter",
     "The rest of the sentence; {ripple} is \"spoken ripple\" for a momentary value, else "
     "nothing."},
    {"notice more rows", "{rows} is \"notice one row\" or \"notice rows\"."},
    {"notice more columns", "{columns} is \"notice one column\" or \"notice columns\"."},
    {"notice tmux status", "Two lines shown together; the command stays as it is."},
    {"help options",
     "The options keep their names; {where} is \"help language posix\" or \"help language "
     "windows\"."},
    {"page title", "The web page: the browser's title of its window or tab."},
    {"page backup", "The web page: a button's label, with the help line's word for the key."},
    {"page proceed", "The web page: a button's label, with the help line's word for the key."},
    {"page escape", "The web page: a button's label, the help line's name of the key."},
    {"page guess",
     "The web page: what a screen reader says of a digit's button; {digit} is 0 to 9 or A to F."},
    {"page automatic",
     "The web page's language menu: the browser's own language where there is a translation."},
    {"page link step copied",
     "The web page: said once the link is copied; {step} is the step's number."},
};

// The first note with the name wins. The blank added at the end parts the note from the rule that
// main puts after it; a text without a note gives an empty string, so its comment starts with the
// rule.
std::string noteOf(std::string_view name) {
    for (const Note& note : Notes) {
        if (note.name == name) {
            return std::string(note.note) + " ";
        }
    }
    return {};
}

// Builds the rule in a fixed order: the length, the marks, then the part to keep. An AtMost rule
// of 57 cells with neither marks nor a kept part gives "At most 57 cells of the screen, each
// character on code page 437."
std::string ruleOf(const TextEntry& entry) {
    const TextRule& rule = entry.rule;
    std::string said;
    // The cases leave their sentence without a full stop, because the code page clause may still
    // be joined to it. There is no default, so a new TextFit value needs its own case here or the
    // sentence would start empty.
    switch (rule.fit) {
        case TextFit::Exact:
            said = "Exactly " + std::to_string(rule.cells) + " cells of the screen";
            break;
        case TextFit::AtMost:
            said = "At most " + std::to_string(rule.cells) + " cells of the screen";
            break;
        case TextFit::Template:
            said = "At most " + std::to_string(rule.cells) +
                   " cells of the screen once its marks are filled with their longest numbers";
            break;
        case TextFit::Lines:
            said = "Lines of at most " + std::to_string(rule.cells) + " characters";
            break;
        case TextFit::Free:
            said = "Any length";
            break;
    }
    // Lines and Free are not measured in screen cells, so the code page limit is left out for
    // them.
    if (rule.fit != TextFit::Lines && rule.fit != TextFit::Free) {
        said += ", each character on code page 437";
    }
    said += '.';
    // Turns true at the first mark found, which picks the opening words or a comma and decides on
    // the closing full stop. Marks come in the order of TextMarks, not of the text; two of them
    // read " Keep the marks A, B."
    bool marks = false;
    for (const TextMark& mark : TextMarks) {
        if (entry.english.find(mark.name) != std::string_view::npos) {
            said += marks ? ", " : " Keep the marks ";
            said += mark.name;
            marks = true;
        }
    }
    said += marks ? "." : "";
    if (!rule.keep.empty()) {
        said += " Keep \"" + std::string(rule.keep) + "\" as it is";
        // keepAt counts cells from 0 and the translator reads them from 1, so keepAt 12 is written
        // as cell 13; Anywhere names no cell.
        said += rule.keepAt != TextRule::Anywhere ? ", in cell " + std::to_string(rule.keepAt + 1)
                                                  : std::string();
        said += '.';
    }
    return said;
}

}  // namespace

int main() {
    // The entry with the empty msgid is the PO header, so it has to come first. CASCADIX_VERSION
    // must be a string literal, since it is joined to its neighbours at compile time.
    std::string pot =
        "# The texts of CASCADIX, for translators: copy this file to po/LANG.po,\n"
        "# fill in each msgstr, and add LANG to src/texts/CMakeLists.txt and to\n"
        "# Languages in src/texts/texts.h.  The build checks every translation.\n"
        "#, fuzzy\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Project-Id-Version: cascadix " CASCADIX_VERSION
        "\\n\"\n"
        "\"Report-Msgid-Bugs-To: cascadix@example.org\\n\"\n"
        "\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"
        "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n"
        "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n"
        "\"Language: \\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const TextEntry& entry : EnglishTexts) {
        // Note and rule share one "#." line, so neither may contain a newline: what follows it
        // would lack the comment mark.
        pot += "\n#. " + noteOf(entry.name) + ruleOf(entry) + "\n";
        // The name as context keeps two texts with the same English apart as separate entries.
        pot += "msgctxt " + quoted(entry.name) + "\n";
        pot += "msgid " + quoted(entry.english) + "\n";
        pot += "msgstr \"\"\n";
    }
    // The template is built whole in memory and written in one call; a short write ends with
    // status 1, so the caller can tell.
    return std::fwrite(pot.data(), 1, pot.size(), stdout) == pot.size() ? 0 : 1;
}
