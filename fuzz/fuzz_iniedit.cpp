// Random profile writes against a reference model: after each write, every
// name written so far reads back as the model says (last value per section
// and ident, names compared without regard to ASCII case).
#include "inifile/inidocument.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

std::string Fold(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Names from a small alphabet so that writes meet; values from the input.
    static const char* const kNames[] = {"a", "B", "b", "sec", "SEC", "k1", "K1", "x y"};
    qvini::IniDocument doc;
    std::map<std::string, std::map<std::string, std::string>> model;
    std::size_t i = 0;
    while (i + 3 <= size) {
        const std::uint8_t op = data[i] % 4;
        const char* section = kNames[data[i + 1] % 8];
        const char* ident = kNames[data[i + 2] % 8];
        i += 3;
        std::string value;
        while (i < size && data[i] != 0xFF && value.size() < 40) {
            const char c = static_cast<char>(data[i++]);
            if (c != '\n' && c != '\r' && c != '\0') value.push_back(c);
        }
        ++i;
        const std::string s = Fold(section), k = Fold(ident);
        if (op == 0) {
            doc.PutString(section, nullptr, nullptr);
            model.erase(s);
        } else if (op == 1) {
            doc.PutString(section, ident, nullptr);
            if (auto it = model.find(s); it != model.end()) it->second.erase(k);
        } else {
            doc.PutString(section, ident, value.c_str());
            // Reads trim blanks and drop one pair of enclosing quotes.
            std::string_view v = value;
            while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
            while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            model[s][k] = std::string(v);
        }
        // The text written and read again holds the same.
        qvini::IniDocument again;
        again.SetText(doc.Text());
        for (const auto& [sec, idents] : model)
            for (const auto& [id, val] : idents) {
                char buffer[128];
                for (qvini::IniDocument* d : {&doc, &again}) {
                    const std::uint32_t n = d->GetString(sec.c_str(), id.c_str(), "\x01", buffer, sizeof buffer);
                    if (std::string(buffer, n) != val) std::abort();
                }
            }
    }
    return 0;
}
