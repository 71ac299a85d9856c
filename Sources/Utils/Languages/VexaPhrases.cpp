#include "Sources/Utils/Languages/VexaPhrases.h"

#include <QCoreApplication>

namespace {

QString Phrase(const char* key)
{
    return QCoreApplication::translate("VexaPhrases", key);
}

} // namespace

namespace VexaPhrases {

QString Calculating()
{
    return Phrase("#Calculating");
}

QString Calibration()
{
    return Phrase("#Calibration");
}

QString Checking()
{
    return Phrase("#Checking");
}

QString Completed()
{
    return Phrase("#Completed");
}

QString Connecting()
{
    return Phrase("#Connecting");
}

QString Done()
{
    return Phrase("#Done");
}

QString Downloading()
{
    return Phrase("#Downloading");
}

QString Error()
{
    return Phrase("#Error");
}

QString Exporting()
{
    return Phrase("#Exporting");
}

QString Importing()
{
    return Phrase("#Importing");
}

QString Loading()
{
    return Phrase("#Loading");
}

QString Opening()
{
    return Phrase("#Opening");
}

QString Packing()
{
    return Phrase("#Packing");
}

QString PleaseWait()
{
    return Phrase("#PleaseWait");
}

QString Preparation()
{
    return Phrase("#Preparation");
}

QString Processing()
{
    return Phrase("#Processing");
}

QString Reconstruction()
{
    return Phrase("#Reconstruction");
}

QString Recording()
{
    return Phrase("#Recording");
}

QString Remaining()
{
    return Phrase("#Remaining");
}

QString Remeshing()
{
    return Phrase("#Remeshing");
}

QString RemovingBG()
{
    return Phrase("#RemovingBG");
}

QString Saving()
{
    return Phrase("#Saving");
}

QString Texturing()
{
    return Phrase("#Texturing");
}

QString Uploading()
{
    return Phrase("#Uploading");
}

QString Waiting()
{
    return Phrase("#Waiting");
}

QString Warning()
{
    return Phrase("#Warning");
}

} // namespace VexaPhrases
