#include "screens/showmesh/scanprocessing/BehaviorFreeScanDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorMultiScanDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorMultiScanRawDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorTurntableScanDataProcessing.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct KindNumbers
{
    const char* kind;
    std::shared_ptr<BehaviorScanDataProcessing> processing;
    int resultKind;
    int sessionFileKind;
    int uploadKind;
    bool asksScanAgain;
};

// Without a session the turntable kind reports the plain upload kind 0.
TEST(ScanKinds, ReportTheirNumbers)
{
    const KindNumbers kinds[] = {
        {"free", std::make_shared<BehaviorFreeScanDataProcessing>(), 1, 2, 1, false},
        {"turntable", std::make_shared<BehaviorTurntableScanDataProcessing>(), 0, 1, 0, false},
        {"multi", std::make_shared<BehaviorMultiScanDataProcessing>(), 2, 3, 2, true},
        {"raw multi", std::make_shared<BehaviorMultiScanRawDataProcessing>(), 2, 3, 2, true},
    };
    for (const KindNumbers& k : kinds) {
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(k.processing->GetResultKind(), k.resultKind);
        EXPECT_EQ(k.processing->GetSessionFileKind(), k.sessionFileKind);
        EXPECT_EQ(k.processing->GetUploadKind(), k.uploadKind);
        EXPECT_EQ(k.processing->AsksScanAgain(), k.asksScanAgain);
        EXPECT_TRUE(k.processing->HasTexture());
        EXPECT_EQ(k.processing->GetTextureQuality(), 70);
    }
}

} // namespace
