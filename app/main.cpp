#include "app/application.h"
#include "app/glyphs.h"
#include "app/ini_u.h"
#include "dialogs/newsection_u.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TApplication::setWindowIcon(AppIcon());
    TfmMain mainWindow;
    TfmNewSection newSection;
    fmNewSection = &newSection;
    mainWindow.showMaximized();
    const int result = app.exec();
    fmNewSection = nullptr;
    return result;
}
