#include <QGuiApplication>
#include <gtest/gtest.h>

// Core tests need a QGuiApplication for fonts and the PDF target; no windows are created.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
