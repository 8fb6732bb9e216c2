/*
 * Tells the type registry which online components exist and which of their members can be filled
 * from templates. Each entry pairs a text name with a member pointer, and the text is what the
 * registry is given to find the member by. Members left out, such as pauses, flags and row stacks,
 * are run-time state that the components set up themselves.
 */
#include "game/online/RegisterOnlineTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "game/online/BaseRankUI.h"
#include "game/online/DailyRankUI.h"
#include "game/online/FriendRankUI.h"
#include "game/online/MyHttp.h"
#include "game/online/ProvinceRankUI.h"
#include "game/online/RKTips.h"
#include "game/online/RankItemUI.h"
#include "game/online/RankLayer.h"
#include "game/online/SubcribeDialog.h"
#include "game/online/UserInfoDialog.h"
#include "game/online/WorldRankUI.h"

void RegisterOnlineTypes(qe::TypeRegistry& types) {
    // Renaming a C++ member needs only the pointer changed here; changing the text as well would
    // break the match with templates that use the old name.
    types.RegisterComponent<MyHttp>("MyHttp")
        .Field("m_BaseUrl", &MyHttp::m_BaseUrl)
        .Field("m_TimeoutMs", &MyHttp::m_TimeoutMs);

    // m_objRanks and m_tgs are read with the same index, so their entries must be in the same
    // order.
    types.RegisterComponent<RankLayer>("RankLayer")
        .Field("m_tCachedItemParent", &RankLayer::m_tCachedItemParent)
        .Field("m_pfItem", &RankLayer::m_pfItem)
        .Field("m_objRanks", &RankLayer::m_objRanks)
        .Field("m_tgs", &RankLayer::m_tgs)
        .Field("m_lbTabProvince", &RankLayer::m_lbTabProvince)
        .Field("m_btnClose", &RankLayer::m_btnClose);
    types.RegisterComponent<RankItemUI>("RankItemUI")
        .Field("m_lbRank", &RankItemUI::m_lbRank)
        .Field("m_lbName", &RankItemUI::m_lbName)
        .Field("m_lbScore", &RankItemUI::m_lbScore)
        .Field("m_imgBg", &RankItemUI::m_imgBg)
        .Field("m_RImgHead", &RankItemUI::m_RImgHead);
    // Registered as a record, not a component: it carries the fields shared by the tabs below,
    // which name it as their base.
    types.RegisterRecord<BaseRankUI>("BaseRankUI")
        .Field("m_ObjNoData", &BaseRankUI::m_ObjNoData)
        .Field("m_ObjLoading", &BaseRankUI::m_ObjLoading)
        .Field("m_ObjLoadSuccess", &BaseRankUI::m_ObjLoadSuccess)
        .Field("m_ObjLoadFailed", &BaseRankUI::m_ObjLoadFailed)
        .Field("m_rtScrollViewContent", &BaseRankUI::m_rtScrollViewContent)
        .Field("m_ScrollView", &BaseRankUI::m_ScrollView)
        .Field("m_btnRetry", &BaseRankUI::m_btnRetry)
        .Field("m_ObjMe", &BaseRankUI::m_ObjMe)
        .Field("m_lbMyRank", &BaseRankUI::m_lbMyRank)
        .Field("m_lbMyName", &BaseRankUI::m_lbMyName)
        .Field("m_lbMyScore", &BaseRankUI::m_lbMyScore)
        .Field("m_imgMyAvatar", &BaseRankUI::m_imgMyAvatar);
    // These three tabs add no fields of their own; a field added to BaseRankUI above reaches them
    // all.
    types.RegisterComponent<DailyRankUI>("DailyRankUI").Base<BaseRankUI>();
    types.RegisterComponent<WorldRankUI>("WorldRankUI").Base<BaseRankUI>();
    types.RegisterComponent<ProvinceRankUI>("ProvinceRankUI").Base<BaseRankUI>();
    // Has its own image field and no BaseRankUI base, so the shared rank fields are not registered
    // for it.
    types.RegisterComponent<FriendRankUI>("FriendRankUI").Field("m_RawImage", &FriendRankUI::m_RawImage);

    types.RegisterComponent<UserInfoDialog>("UserInfoDialog")
        .Field("m_rtFakeBtn", &UserInfoDialog::m_rtFakeBtn)
        .Field("m_lbDesc", &UserInfoDialog::m_lbDesc)
        .Field("m_btnClose", &UserInfoDialog::m_btnClose);
    // m_objBtnTest is the object OnStart hides, while m_btnTest is the button that gets the click
    // handler; both need filling.
    types.RegisterComponent<SubcribeDialog>("SubcribeDialog")
        .Field("m_rtContent", &SubcribeDialog::m_rtContent)
        .Field("m_rtFakeBtn", &SubcribeDialog::m_rtFakeBtn)
        .Field("m_lbDesc", &SubcribeDialog::m_lbDesc)
        .Field("m_objClaimed", &SubcribeDialog::m_objClaimed)
        .Field("m_objAward", &SubcribeDialog::m_objAward)
        .Field("m_imgBtnMain", &SubcribeDialog::m_imgBtnMain)
        .Field("m_objBtnTest", &SubcribeDialog::m_objBtnTest)
        .Field("m_btnClose", &SubcribeDialog::m_btnClose)
        .Field("m_btnTest", &SubcribeDialog::m_btnTest)
        .Field("m_btnFake", &SubcribeDialog::m_btnFake);
    types.RegisterComponent<RKTips>("RKTips")
        .Field("m_objContent", &RKTips::m_objContent)
        .Field("m_lbDesc", &RKTips::m_lbDesc)
        .Field("m_btnOK", &RKTips::m_btnOK);
}
