/*
 * Offers typed static getters and setters over the preference store; the class has no state of its
 * own, so a value set here is read back through MyWxPrefs.
 */
#pragma once
// Small stored values of the leaderboards and the dialogs.
#include <cstdint>

class TempLocalData {
public:
    static int LocalDataVersion();
    static void SetLocalDataVersion(int value);
    static int64_t LastReceiveDailyRankTimeMs();
    static void SetLastReceiveDailyRankTimeMs(int64_t value);
    static int PopUserPrivacyCount();
    static void SetPopUserPrivacyCount(int value);
    static bool HasSubcribeVersionUpdate();
    static void SetHasSubcribeVersionUpdate(bool value);
    static bool HasPopSubcribeDialog();
    static void SetHasPopSubcribeDialog(bool value);
};
