#pragma once
// Every question the program asks goes through one TPrompts object, so tests
// can script the answers. The real one uses the standard Qt boxes.
#include <string>

class TfmNewSection;

// What a command says when it needs a clicked section or ident and has none.
inline constexpr const char* kNoSectionSelected = "No Section was selected.\r\nSelect a Section to continue...";
inline constexpr const char* kNoIdentSelected = "No Ident was selected.\r\nSelect an Ident to continue...";

class TPrompts {
public:
    virtual ~TPrompts() = default;
    // Confirmation box "Confirm", buttons Yes (default) and No; Escape answers No.
    virtual bool Confirm(const std::string& text) = 0;
    // Error box "Error" with one OK button.
    virtual void ErrorBox(const std::string& text) = 0;
    // One-line input prompt with OK and Cancel; the preset text is selected and
    // at most 255 characters are taken. False when cancelled.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    // The application's error box: error icon, one OK button, caption "Quorvel".
    virtual void ShowException(const std::string& text) = 0;
    // Runs the section editor dialog modally: 1 for OK, 2 otherwise.
    virtual int ShowSectionDialog(TfmNewSection& dialog) = 0;
    // Asked when the favorites could not be saved at close: warning box
    // "Quorvel" with the message, buttons "Close Without Saving" and "Cancel"
    // (default; Escape answers it). True to close all the same.
    virtual bool ConfirmCloseUnsaved(const std::string& message) = 0;
};

class TQtPrompts : public TPrompts {
public:
    bool Confirm(const std::string& text) override;
    void ErrorBox(const std::string& text) override;
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    void ShowException(const std::string& text) override;
    int ShowSectionDialog(TfmNewSection& dialog) override;
    bool ConfirmCloseUnsaved(const std::string& message) override;
};

// The prompts of the running program. Tests install their own.
TPrompts& AppPrompts();
void SetAppPrompts(TPrompts* prompts);

// Before a file is read: when a rewrite of it was cut short (the program was
// killed while it rewrote the file in place), asks whether to put back its
// contents from before that write, and does so. Raises EAppError naming the
// file and the reason when the restore fails.
void OfferToRestore(const std::string& fileName);
