/*
 * Checks the list helpers behind file sorting: natural ordering, filtering of new files by name,
 * and the list's registration with Qt's meta type system. The first two are driven by tables of
 * input and expected output, and the ordering table is repeated under several default locales.
 */
#include "screens/batch/filessort/FileLists.h"

#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <QSequentialIterable>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// Changes the process-wide default locale for one scope and puts the old one back on destruction,
// so a test cannot leak its locale into the next.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_saved); }

private:
    // A default-constructed QLocale is the current default. Members are initialised before the
    // constructor body runs, so this holds the locale from before the change.
    QLocale m_saved;
};

} // namespace

TEST(FileLists, NaturalOrderComparesNumbersByValueInEveryLocale)
{
    // In the fourth row 9 is below 100, which settles the order before the trailing "b" counts;
    // "9b" only has to follow plain "9". Input lists must not be empty, because the failure
    // message reads their first element.
    const std::pair<FileList, FileList> cases[] = {
        {{"img1", "img10", "img2"}, {"img1", "img2", "img10"}},
        {{"/d/p10.jpg", "/d/p2.jpg", "/d/p1.jpg"}, {"/d/p1.jpg", "/d/p2.jpg", "/d/p10.jpg"}},
        // Leading zeros: same value, the shorter run first.
        {{"a02", "a2", "a1"}, {"a1", "a2", "a02"}},
        {{"/d/shot 100.mov", "/d/shot 9.mov", "/d/shot 9b.mov"}, {"/d/shot 9.mov", "/d/shot 9b.mov", "/d/shot 100.mov"}},
        // Numbers longer than any integer type.
        {{"x123456789012345678901", "x99999999999999999999"}, {"x99999999999999999999", "x123456789012345678901"}},
        {{"b", "a", "a1", ""}, {"", "a", "a1", "b"}},
        // Equal paths stay as they came.
        {{"view2", "view1", "view2"}, {"view1", "view2", "view2"}},
    };
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Russian, QLocale::Russia), QLocale::system()}) {
        DefaultLocale scope(locale);
        for (const auto& c : cases)
            EXPECT_EQ(SortFilesNaturally(c.first), c.second) << locale.name().toStdString() << " " << c.first.front().toStdString();
    }
}

TEST(FileLists, UniqueNamesIgnoreCaseAndSeparatorsButNotEachOther)
{
    struct Case
    {
        FileList existing;
        FileList candidates;
        FileList kept;
    };
    // Only the part after the last slash or backslash is compared, so "D:\other\img_1.jpg" clashes
    // with "/home/op/shots/IMG_1.JPG". Candidates are checked against the existing files alone.
    // Each candidate list needs at least one entry for the failure message.
    const Case cases[] = {
        {{"/home/op/shots/IMG_1.JPG"}, {"D:\\other\\img_1.jpg"}, {}},
        {{"/home/op/shots/IMG_1.JPG"}, {"D:\\other\\img_1.jpg", "/x/img_2.jpg"}, {"/x/img_2.jpg"}},
        // Two new files of one name from two folders both pass.
        {{"/a/one.jpg"}, {"/x/two.jpg", "/y/two.jpg"}, {"/x/two.jpg", "/y/two.jpg"}},
        // A bare name is its own file name.
        {{"photo.png"}, {"/z/PHOTO.PNG", "/z/photo.png.png"}, {"/z/photo.png.png"}},
        {{}, {"/a/b.jpg"}, {"/a/b.jpg"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterUniqueFileNames(c.existing, c.candidates), c.kept) << c.candidates.front().toStdString();
}

TEST(FileLists, TheListIsAMetaTypeReadableAsASequence)
{
    RegisterFileListMetaType();
    // The type must be found under its spelled-out name as well, with the same id as the alias,
    // since Qt can look types up by string.
    EXPECT_EQ(QMetaType::type("std::list<QString>"), qMetaTypeId<FileList>());
    const QVariant value = QVariant::fromValue(FileList{"/a/1.jpg", "/a/2.jpg"});
    ASSERT_TRUE(value.canConvert<QVariantList>());
    // Reads the elements through the variant alone, without naming the list type, and expects
    // their order to be kept.
    QStringList read;
    for (const QVariant& item : value.value<QSequentialIterable>())
        read << item.toString();
    EXPECT_EQ(read, QStringList({"/a/1.jpg", "/a/2.jpg"}));
}
