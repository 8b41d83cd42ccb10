/*
 * TScriptedPrompts answers each TPrompts question from a queue the test fills in advance, taking
 * one entry per question, and logs every question with a prefix naming its kind. When a queue runs
 * dry it gives the refusing answer. That is false for Confirm and ConfirmCloseUnsaved, cancel for
 * InputQuery, and 2 from ShowSectionDialog, which the command tests treat as cancel. Error and
 * exception boxes need no answer and are only logged, so a test can read the whole order of
 * dialogs from Log.
 */
#pragma once
// Prompts whose answers a test scripts in advance; every question is logged.
#include "dialogs/newsection_u.h"
#include "dialogs/prompts.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TScriptedPrompts : public TPrompts {
public:
    std::vector<std::string> Log;
    std::deque<bool> Confirms;
    std::deque<std::optional<std::string>> Inputs;           // nullopt: Cancel
    std::deque<std::function<int(TfmNewSection&)>> Dialogs;  // what the user does in the dialog
    std::deque<bool> CloseUnsaved;                           // true: Close Without Saving; none left: Cancel

    bool Confirm(const std::string& text) override
    {
        Log.push_back("Confirm: " + text);
        if (Confirms.empty()) return false;
        const bool answer = Confirms.front();
        Confirms.pop_front();
        return answer;
    }
    void ErrorBox(const std::string& text) override { Log.push_back("Error: " + text); }
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override
    {
        Log.push_back("Input: " + caption + " / " + prompt + " / " + value);
        // A nullopt entry is used up as well, so the next question takes the next entry; on
        // cancel, value keeps what the caller passed in.
        if (Inputs.empty() || !Inputs.front()) {
            if (!Inputs.empty()) Inputs.pop_front();
            return false;
        }
        value = *Inputs.front();
        Inputs.pop_front();
        return true;
    }
    void ShowException(const std::string& text) override { Log.push_back("Quorvel: " + text); }
    int ShowSectionDialog(TfmNewSection& dialog) override
    {
        Log.push_back("Dialog: " + dialog.windowTitle().toStdString());
        if (Dialogs.empty()) return 2;
        auto action = std::move(Dialogs.front());
        Dialogs.pop_front();
        // The scripted action may fill in the dialog's fields, and its return value becomes the
        // dialog's result.
        return action(dialog);
    }
    bool ConfirmCloseUnsaved(const std::string& message) override
    {
        Log.push_back("Close unsaved: " + message);
        if (CloseUnsaved.empty()) return false;
        const bool answer = CloseUnsaved.front();
        CloseUnsaved.pop_front();
        return answer;
    }
};
