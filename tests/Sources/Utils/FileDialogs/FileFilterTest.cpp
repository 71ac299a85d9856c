#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/FileDialogs/QtFilterSyntax.h"
#include "Sources/Utils/FileDialogs/WinFilter.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using velmoratest::TempDir;

struct RenderCase
{
    std::vector<std::pair<QString, QStringList>> entries;
    QString filterText;
    QString qtFilter;
};

TEST(FileFilterTest, RendersBothSyntaxes)
{
    const std::vector<RenderCase> cases = {
        {{}, "", ""},
        {{{"Zip Files", {"zip"}}}, "Zip Files (*.zip)|*.zip|", "Zip Files (*.zip)"},
        {{{"Zip Files", {"zip"}}, {"Images", {"png", "jpg"}}},
         "Zip Files (*.zip)|*.zip|Images (*.png *.jpg)|*.png;*.jpg|",
         "Zip Files (*.zip);;Images (*.png *.jpg)"},
        {{{"PDF", {"PDF"}}, {"Meshes", {"obj", "ply", "stl"}}},
         "PDF (*.PDF)|*.PDF|Meshes (*.obj *.ply *.stl)|*.obj;*.ply;*.stl|",
         "PDF (*.PDF);;Meshes (*.obj *.ply *.stl)"},
    };
    for (const RenderCase& c : cases) {
        WinFilter filter;
        for (const auto& entry : c.entries)
            filter.AddFilter(entry.first, entry.second);
        EXPECT_EQ(filter.ToFilterString(), c.filterText);
        EXPECT_EQ(filter.ToQtFilterString(), c.qtFilter);
        // What the dialogs are handed is the Qt form of the filter text.
        EXPECT_EQ(FileDialogs::QtNameFilters(filter.ToFilterString()).join(";;"), c.qtFilter) << c.filterText.toStdString();
    }
}

TEST(FileFilterTest, FilterTextOfOtherCallersBecomesQtNameFilters)
{
    const std::pair<QString, QStringList> cases[] = {
        {"All files|*.*|", {"All files (*.*)"}},
        {"Images (*.png)|*.png;*.jpg|", {"Images (*.png *.jpg)"}},
        {"Scans (old) (*.vxm)|*.vxm|", {"Scans (old) (*.vxm)"}},
        {"|*.obj|", {"*.obj (*.obj)"}},
        {"Zip|*.zip|Dangling", {"Zip (*.zip)"}},
        {"Zip|*.zip", {"Zip (*.zip)"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDialogs::QtNameFilters(c.first), c.second) << c.first.toStdString();

    const FileDialogs::FileTypeList types = {{"Images (*.png)", "*.png;"}, {"Scans", "*.obj;*.ply"}};
    EXPECT_EQ(FileDialogs::QtNameFilters(types), (QStringList{"Images (*.png)", "Scans (*.obj *.ply)"}));
}

TEST(FileFilterTest, ExtensionFallsBackToTheSelectedEntryThenToEmpty)
{
    std::unique_ptr<IFileFilter> empty = WinFilter::Create();
    EXPECT_EQ(empty->Extension(0), "");
    EXPECT_EQ(empty->Extension(5), "");
    EXPECT_EQ(empty->SelectedExtension(), "");

    std::unique_ptr<IFileFilter> filter = WinFilter::Create();
    filter->AddFilter("PDF", {"PDF"});
    filter->AddFilter("Images", {"Png", "jpg"});
    EXPECT_EQ(filter->Extension(0), "pdf");
    EXPECT_EQ(filter->Extension(1), "png");
    EXPECT_EQ(filter->SelectedExtension(), "pdf");
    filter->SetSelectedIndex(1);
    EXPECT_EQ(filter->SelectedExtension(), "png");
    EXPECT_EQ(filter->Extension(9), "png");
    filter->SetSelectedIndex(2);
    EXPECT_EQ(filter->Extension(9), "");
    EXPECT_EQ(filter->SelectedExtension(), "");
    filter->SetSelectedIndex(-1);
    EXPECT_EQ(filter->SelectedExtension(), "");
    EXPECT_EQ(filter->Extension(0), "pdf");
}

TEST(UniqueFileNameTest, AddsTheExtensionAndNumbersPastExistingFiles)
{
    TempDir dir;
    const QString base = QString::fromStdString(dir.File("report"));
    auto touch = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };

    EXPECT_EQ(FileDialogs::UniqueFileName(base, "pdf"), base + ".pdf");
    touch(base + ".pdf");
    EXPECT_EQ(FileDialogs::UniqueFileName(base, "pdf"), base + "(1).pdf");
    touch(base + "(1).pdf");
    EXPECT_EQ(FileDialogs::UniqueFileName(base, "pdf"), base + "(2).pdf");

    EXPECT_EQ(FileDialogs::UniqueFileName(base + ".txt", "pdf"), base + ".txt");
    EXPECT_EQ(FileDialogs::UniqueFileName(base + ".pdf", "pdf"), base + ".pdf"); // has a suffix: left as it is
    EXPECT_EQ(FileDialogs::UniqueFileName(base, ""), base);
    EXPECT_EQ(FileDialogs::UniqueFileName("", "pdf"), "");

    // Placeholders in a name stay text.
    const QString odd = QString::fromStdString(dir.File("rep%2ort%1"));
    touch(odd + ".pdf");
    EXPECT_EQ(FileDialogs::UniqueFileName(odd, "pdf"), odd + "(1).pdf");
}

} // namespace
