// Prints the help file that this program, under whatever name it was
// copied to, asks for.

#include "shell/help/program_help_file.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::puts(sonorix::programHelpFilePath().c_str());
    return 0;
}
