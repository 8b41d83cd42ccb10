#pragma once
// TStrPharser: cuts one text into fields at a separator, with a simple
// quoting rule. Assigning SourceString performs the split; FieldList and
// Error then hold its result.
//
// A field that begins with a double quote runs to the first double quote
// followed by the separator, or to a double quote that ends the text; both
// quotes are dropped. Any other field runs to the next separator. Empty
// fields are dropped. The separator is meant to be one character; an empty or
// longer one never splits.
#include <string>
#include <vector>

class TStrPharser {
public:
    TStrPharser() = default;

    // Stores the text and splits it into FieldList. An empty text sets Error,
    // any other clears it (also when no field was found).
    void SetSourceString(const std::string& text);
    const std::string& SourceString() const { return sourceString_; }

    // The fields of the last split, in source order. Read-only: assigning it
    // is ignored.
    const std::vector<std::string>& FieldList() const { return fieldList_; }
    void SetFieldList(const std::vector<std::string>&) {}

    // True until a non-empty text has been split, and after an empty one.
    // Read-only: assigning it is ignored.
    bool Error() const { return error_; }
    void SetError(bool) {}

    // Takes effect at the next assignment of SourceString.
    void SetSepChar(const std::string& sep);
    const std::string& SepChar() const { return sepChar_; }

    // Stored and reported only; the split does not look at it.
    void SetIncludeSepChar(bool include);
    bool IncludeSepChar() const { return includeSepChar_; }

    // Free text with no behaviour.
    void SetAbout(const std::string& about) { about_ = about; }
    const std::string& About() const { return about_; }

private:
    std::vector<std::string> fieldList_;
    bool error_ = true;
    std::string sourceString_;
    std::string about_;
    std::string sepChar_;
    bool includeSepChar_ = false;
};
