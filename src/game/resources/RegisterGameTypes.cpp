/*
 * Fills the type registry that scenes and templates are built from, tying text names to C++
 * classes and to the members that data may set. It names the two game layers, registers the
 * components group by group along with one record and one enum, and then lets other modules add
 * their own types. GameBoot::Install runs it before it hands the layers to the world and installs
 * the scene builder, so all of this must be in place when it returns. The puzzle scene's types
 * come last because a later registration replaces an earlier one of the same name.
 */
#include "game/resources/RegisterGameTypes.h"

#include "game/city/Balloon.h"
#include "game/city/BalloonControl.h"
#include "game/city/BirdControl.h"
#include "game/city/BuildApp.h"
#include "game/city/BuildCarRun.h"
#include "game/city/BuildExpress.h"
#include "game/city/BuildFrontPanel.h"
#include "game/city/BuildItem.h"
#include "game/city/BuildLoadingPanel.h"
#include "game/city/BuildMainPanel.h"
#include "game/city/BuildSelectPanel.h"
#include "game/city/BuildUpPanel.h"
#include "game/city/CloudControl.h"
#include "game/city/ControlCamera.h"
#include "game/city/CutRibbonControl.h"
#include "game/city/EmptyGraphic.h"
#include "game/city/FingerControl.h"
#include "game/city/ForOpenBuildGuidePanel.h"
#include "game/city/GuidePanel.h"
#include "game/city/IgnoreEventRaycast.h"
#include "game/city/MyController.h"
#include "game/city/PenetrateMask.h"
#include "game/city/SeaWave.h"
#include "game/city/SeaWave1.h"
#include "game/city/UpSignControl.h"
#include "game/diagnostics/DiagnosticsTypes.h"
#include "game/hud/FailNextPanel.h"
#include "game/hud/FailPanel.h"
#include "game/hud/HomePanel.h"
#include "game/hud/ItemRemovePop.h"
#include "game/hud/StartPanel.h"
#include "game/hud/WinPanel.h"
#include "game/level/LevelTypes.h"
#include "game/meta/AllChipPanel.h"
#include "game/meta/AutoRotate.h"
#include "game/meta/DailyItem.h"
#include "game/meta/DailyTask.h"
#include "game/meta/NewSkinPanel.h"
#include "game/meta/RewardTypes.h"
#include "game/meta/SkinGetPop.h"
#include "game/meta/SkinItem.h"
#include "game/meta/TabContent.h"
#include "game/online/RegisterOnlineTypes.h"
#include "game/platform/SoundMgr.h"
#include "game/resources/AssetRefMgrString.h"
#include "game/resources/ManualCache.h"
#include "game/resources/ResCache.h"
#include "game/resources/SpriteRes.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/traffic/ArrowPop.h"
#include "game/traffic/ExitCheck.h"
#include "game/traffic/Express.h"
#include "game/traffic/MyGameInput.h"
#include "game/traffic/PoleCheck.h"
#include "game/traffic/PoleDownCheck.h"
#include "game/traffic/QuickCheck.h"
#include "game/ui/Loading.h"
#include "game/ui/ToastUtils.h"

// The strings are the names known to the registry, while the member pointers are checked by the
// compiler. Renaming a member in C++ therefore forces a change to the pointer but not to the
// string, and data that uses the old string goes on matching as long as the string stays.
void RegisterGameTypes(qe::TypeRegistry& types) {
    // Layers the game's objects and ray casts name, in the slots after the engine's own.
    types.layers.SetName(8, "Car");
    // GameBoot::Install assigns this layer table to the world right after this function, so a new
    // layer name belongs here and not in a later step.
    types.layers.SetName(9, "Hinder");

    types.RegisterComponent<DontDestroy>("DontDestroy")
        .Field("m_DeleteData", &DontDestroy::m_DeleteData)
        .Field("m_CollectCameraParam", &DontDestroy::m_CollectCameraParam)
        .Field("m_TestCode", &DontDestroy::m_TestCode);
    // Has no fields to set: OnCreate loads the clips by the names in kClipNames and takes the
    // sound switch from the player data.
    types.RegisterComponent<SoundMgr>("SoundMgr");
    // App takes nothing from data here; the steps it runs at start are plugged in by
    // GameBoot::Install.
    types.RegisterComponent<App>("App");

    // ManualCache loads and releases through this component's Instance without a null check, so a
    // scene that uses the one needs the other alive.
    types.RegisterComponent<AssetRefMgrString>("AssetRefMgrString");
    // Its four settings go in through Asset, like the list key of ManualCache below, and not
    // through Field as plain values do.
    types.RegisterComponent<ResCache>("ResCache")
        .Asset("m_resListKey", &ResCache::m_resListKey)
        .Asset("m_resQueueListKey", &ResCache::m_resQueueListKey)
        .Asset("m_buildCatalogKey", &ResCache::m_buildCatalogKey)
        .Asset("m_buildSceneAreaCatalogKey", &ResCache::m_buildSceneAreaCatalogKey);
    // The key is what OnCreate passes to the loader to read the list. If data leaves it empty,
    // OnCreate stops early and the dictionary stays empty with no fault recorded.
    types.RegisterComponent<ManualCache>("ManualCache")
        .Asset("m_manualListKey", &ManualCache::m_manualListKey);
    // Every member here is an asset, the material mat_UIGray as well as the sprites, so a new
    // entry needs both a member in SpriteRes and an Asset line.
    types.RegisterComponent<SpriteRes>("SpriteRes")
        .Asset("sp_SkinItemSelectedBg", &SpriteRes::sp_SkinItemSelectedBg)
        .Asset("sp_SkinItemUnSelectedBg", &SpriteRes::sp_SkinItemUnSelectedBg)
        .Asset("sp_GiftOpenArr", &SpriteRes::sp_GiftOpenArr)
        .Asset("sp_IcVideo", &SpriteRes::sp_IcVideo)
        .Asset("sp_IcShare", &SpriteRes::sp_IcShare)
        .Asset("sp_ItemBgNum1", &SpriteRes::sp_ItemBgNum1)
        .Asset("sp_ItemBgNum2", &SpriteRes::sp_ItemBgNum2)
        .Asset("sp_ItemBgNum3", &SpriteRes::sp_ItemBgNum3)
        .Asset("sp_ItemBgDefault", &SpriteRes::sp_ItemBgDefault)
        .Asset("sp_ItemBgNumMy", &SpriteRes::sp_ItemBgNumMy)
        .Asset("sp_avatarDefault", &SpriteRes::sp_avatarDefault)
        .Asset("mat_UIGray", &SpriteRes::mat_UIGray);

    // Both members are bound by Field, so data can set them when the object is built.
    types.RegisterComponent<ToastUtils>("ToastUtils")
        .Field("m_BgTransform", &ToastUtils::m_BgTransform)
        .Field("m_lbTip", &ToastUtils::m_lbTip);
    types.RegisterComponent<Loading>("Loading")
        .Field("m_Slider", &Loading::m_Slider)
        .Field("m_pfSmoke", &Loading::m_pfSmoke);

    // Traffic widgets and the sensors that level templates may carry.
    types.RegisterComponent<Express>("Express").Field("speed", &Express::speed);
    // Mixes two kinds of setting: iconTra and pointTra are set by name in the same way as dis and
    // time, and the member pointer tells the registry which type each one has.
    types.RegisterComponent<ArrowPop>("ArrowPop")
        .Field("iconTra", &ArrowPop::iconTra)
        .Field("pointTra", &ArrowPop::pointTra)
        .Field("dis", &ArrowPop::dis)
        .Field("time", &ArrowPop::time);
    types.RegisterComponent<MyGameInput>("MyGameInput");
    // The four sensors from here on are registered by name alone. That is enough for a template to
    // carry them, but data can set nothing on them through this registration.
    types.RegisterComponent<PoleCheck>("PoleCheck");
    types.RegisterComponent<PoleDownCheck>("PoleDownCheck");
    types.RegisterComponent<ExitCheck>("ExitCheck");
    types.RegisterComponent<QuickCheck>("QuickCheck");

    // In-level panels: the HUD finds its children by name, the others are pointed at them.
    types.RegisterComponent<HomePanel>("HomePanel");

    // The city's buildings, their upgrade panel and the marks that follow them on screen.
    types.RegisterComponent<BuildItem>("BuildItem");
    types.RegisterComponent<UpSignControl>("UpSignControl");
    types.RegisterComponent<BuildExpress>("BuildExpress");
    // The field list is long because this panel gets its parts from data and does not depend on
    // this function to look them up. The last three entries, effectCostTime, arrowsAwait and
    // arrowsUp, are bound in the same way as the parts, so they can be changed in data without a
    // rebuild.
    types.RegisterComponent<BuildUpPanel>("BuildUpPanel")
        .Field("maskTra", &BuildUpPanel::maskTra)
        .Field("need", &BuildUpPanel::need)
        .Field("needObj", &BuildUpPanel::needObj)
        .Field("noNeedObj", &BuildUpPanel::noNeedObj)
        .Field("buildUpBtn", &BuildUpPanel::buildUpBtn)
        .Field("activeObj", &BuildUpPanel::activeObj)
        .Field("invalidObj", &BuildUpPanel::invalidObj)
        .Field("closeBtn", &BuildUpPanel::closeBtn)
        .Field("iconPar", &BuildUpPanel::iconPar)
        .Field("levelDes", &BuildUpPanel::levelDes)
        .Field("levelSlider", &BuildUpPanel::levelSlider)
        .Field("leftTra", &BuildUpPanel::leftTra)
        .Field("rightTra", &BuildUpPanel::rightTra)
        .Field("arrowsTra", &BuildUpPanel::arrowsTra)
        .Field("upCircleTra", &BuildUpPanel::upCircleTra)
        .Field("effectCostTime", &BuildUpPanel::effectCostTime)
        .Field("arrowsAwait", &BuildUpPanel::arrowsAwait)
        .Field("arrowsUp", &BuildUpPanel::arrowsUp);

    // The city scene's shell, camera and panels.
    types.RegisterComponent<BuildApp>("BuildApp");
    // The three m_rt members and the focus distance are separate entries, so data can set any of
    // them without the others.
    types.RegisterComponent<MyController>("MyController")
        .Field("m_rtFocus", &MyController::m_rtFocus)
        .Field("m_rtLB", &MyController::m_rtLB)
        .Field("m_rtRT", &MyController::m_rtRT)
        .Field("m_FocusDistance", &MyController::m_FocusDistance);
    types.RegisterComponent<ControlCamera>("ControlCamera");
    types.RegisterComponent<BuildLoadingPanel>("BuildLoadingPanel");
    types.RegisterComponent<BuildMainPanel>("BuildMainPanel");
    types.RegisterComponent<BuildSelectPanel>("BuildSelectPanel");
    // The HomePanel hook set in GameBoot::Install looks for this component on the curtain object.
    // Where it is absent, the hook calls its completion at once and StartBigOrSmall is not run.
    types.RegisterComponent<BuildFrontPanel>("BuildFrontPanel")
        .Field("m_ObjBigWhite", &BuildFrontPanel::m_ObjBigWhite)
        .Field("mainImg", &BuildFrontPanel::mainImg);

    // The city's ambience: birds, clouds, surf and the cars on the avenues.
    types.RegisterComponent<BirdControl>("BirdControl");
    // The ambience components have no fields here, so two objects that carry the same one get no
    // different settings from this registration.
    types.RegisterComponent<CloudControl>("CloudControl");
    types.RegisterComponent<SeaWave>("SeaWave");
    types.RegisterComponent<SeaWave1>("SeaWave1");
    types.RegisterComponent<BuildCarRun>("BuildCarRun");

    // The celebration of a finished building: the scissors and the balloons over it.
    types.RegisterComponent<CutRibbonControl>("CutRibbonControl");
    types.RegisterComponent<BalloonControl>("BalloonControl");
    // Balloon exposes its time to data, while the BalloonControl registered above it exposes
    // nothing.
    types.RegisterComponent<Balloon>("Balloon").Field("time", &Balloon::time);

    // The city's first-visit guide overlay.
    types.RegisterComponent<GuidePanel>("GuidePanel")
        .Field("introduceObj", &GuidePanel::introduceObj)
        .Field("introduceText", &GuidePanel::introduceText)
        .Field("clickTra", &GuidePanel::clickTra)
        .Field("fingerTra", &GuidePanel::fingerTra)
        .Field("closeBtn", &GuidePanel::closeBtn)
        .Field("shadeTop", &GuidePanel::shadeTop)
        .Field("shadeBottom", &GuidePanel::shadeBottom)
        .Field("shadeLeft", &GuidePanel::shadeLeft)
        .Field("shadeRight", &GuidePanel::shadeRight);
    // Repeats the field names clickTra and fingerTra of GuidePanel. They do not clash, because a
    // field name belongs to the type it is chained to and each pointer names its own class.
    types.RegisterComponent<ForOpenBuildGuidePanel>("ForOpenBuildGuidePanel")
        .Field("clickTra", &ForOpenBuildGuidePanel::clickTra)
        .Field("fingerTra", &ForOpenBuildGuidePanel::fingerTra);
    types.RegisterComponent<PenetrateMask>("PenetrateMask");
    // The field names start with capitals here, as the members do; the strings are case-sensitive
    // text, so they should be kept letter for letter.
    types.RegisterComponent<FingerControl>("FingerControl")
        .Field("Stay", &FingerControl::Stay)
        .Field("Point", &FingerControl::Point);
    types.RegisterComponent<IgnoreEventRaycast>("IgnoreEventRaycast");
    // Base records that this component is also a qe::Graphic. It is the one type in this function
    // whose base comes from the engine.
    types.RegisterComponent<EmptyGraphic>("EmptyGraphic").Base<qe::Graphic>();
    types.RegisterComponent<StartPanel>("StartPanel")
        .Field("beginSize", &StartPanel::beginSize)
        .Field("parText", &StartPanel::parText);
    // A record and not a component: it holds the ten fields that WinPanel and FailNextPanel have
    // in common. They are listed once here, and both panels take them over through Base, so a
    // field added here reaches both.
    types.RegisterRecord<RoulettePanel>("RoulettePanel")
        .Field("selectTra", &RoulettePanel::selectTra)
        .Field("getNumsText", &RoulettePanel::getNumsText)
        .Field("rateText", &RoulettePanel::rateText)
        .Field("startBtn", &RoulettePanel::startBtn)
        .Field("seeAdBtn", &RoulettePanel::seeAdBtn)
        .Field("m_ImgIc", &RoulettePanel::m_ImgIc)
        .Field("skinPar", &RoulettePanel::skinPar)
        .Field("activeSkinSlider", &RoulettePanel::activeSkinSlider)
        .Field("keyText", &RoulettePanel::keyText)
        .Field("levelSkinParTra", &RoulettePanel::levelSkinParTra);
    // With the ten fields of RoulettePanel and its own five, this panel has fifteen in all. The
    // spelling awarkLevelText is used for both the member and the string, so correcting one in
    // code means checking the data that uses the other.
    types.RegisterComponent<WinPanel>("WinPanel")
        .Base<RoulettePanel>()
        .Field("expressTra", &WinPanel::expressTra)
        .Field("lockTra", &WinPanel::lockTra)
        .Field("awarkLevelText", &WinPanel::awarkLevelText)
        .Field("starTra", &WinPanel::starTra)
        .Field("selectGetTra", &WinPanel::selectGetTra);
    // Adds a single field to the ten it takes from RoulettePanel.
    types.RegisterComponent<FailNextPanel>("FailNextPanel")
        .Base<RoulettePanel>()
        .Field("expressParTra", &FailNextPanel::expressParTra);
    // Has no Base, so its m_ImgIc is listed here although RoulettePanel has one of the same name.
    // A change to the shared record does not reach this panel.
    types.RegisterComponent<FailPanel>("FailPanel")
        .Field("aliveBtn", &FailPanel::aliveBtn)
        .Field("nextBtn", &FailPanel::nextBtn)
        .Field("failText", &FailPanel::failText)
        .Field("failAliveText", &FailPanel::failAliveText)
        .Field("expressParTra", &FailPanel::expressParTra)
        .Field("m_ImgIc", &FailPanel::m_ImgIc);
    // Data gives the enum value as one of these four texts. A value added to HomeFunctionType
    // needs its own pair here, or the registry has no name for it.
    types.RegisterEnum<HomeFunctionType>("HomeFunctionType", {{"RemoveCar", HomeFunctionType::RemoveCar},
                                                              {"AddWalk", HomeFunctionType::AddWalk},
                                                              {"AddTime", HomeFunctionType::AddTime},
                                                              {"Hint", HomeFunctionType::Hint}});
    // homeFunctionType is the setting that lets one component class serve several objects with
    // different functions.
    types.RegisterComponent<ItemRemovePop>("ItemRemovePop")
        .Field("homeFunctionType", &ItemRemovePop::homeFunctionType)
        .Field("getBtn", &ItemRemovePop::getBtn)
        .Field("refuseBtn", &ItemRemovePop::refuseBtn)
        .Field("m_ImgIc", &ItemRemovePop::m_ImgIc);

    // Skins and daily tasks.
    types.RegisterComponent<SkinItem>("SkinItem")
        .Field("m_ImgBg", &SkinItem::m_ImgBg)
        .Field("m_ObjInfo", &SkinItem::m_ObjInfo)
        .Field("m_lbText", &SkinItem::m_lbText);
    // Only its name is registered; NewSkinPanel below has separate content fields for its car,
    // person and particle tabs.
    types.RegisterComponent<TabContent>("TabContent");
    types.RegisterComponent<AllChipPanel>("AllChipPanel")
        .Field("scrollView", &AllChipPanel::scrollView)
        .Field("content", &AllChipPanel::content)
        .Field("rowTemplate", &AllChipPanel::rowTemplate)
        .Field("closeBtn", &AllChipPanel::closeBtn);
    // The three tabs, car, person and particle, each take three fields: an m_objContent, a content
    // and a button. With the coin text and the back button that makes eleven, and a further tab
    // would need one entry of each kind.
    types.RegisterComponent<NewSkinPanel>("NewSkinPanel")
        .Field("m_objContentCar", &NewSkinPanel::m_objContentCar)
        .Field("m_objContentPerson", &NewSkinPanel::m_objContentPerson)
        .Field("m_objContentParticle", &NewSkinPanel::m_objContentParticle)
        .Field("m_CarContent", &NewSkinPanel::m_CarContent)
        .Field("m_PersonContent", &NewSkinPanel::m_PersonContent)
        .Field("m_ParticleContent", &NewSkinPanel::m_ParticleContent)
        .Field("m_coinNums", &NewSkinPanel::m_coinNums)
        .Field("m_BtnTabCar", &NewSkinPanel::m_BtnTabCar)
        .Field("m_BtnTabPerson", &NewSkinPanel::m_BtnTabPerson)
        .Field("m_BtnTabParticle", &NewSkinPanel::m_BtnTabParticle)
        .Field("m_BtnBack", &NewSkinPanel::m_BtnBack);
    types.RegisterComponent<SkinGetPop>("SkinGetPop");
    // The claim button, the video button and the claimed mark are three separate objects, so data
    // has to point at each of them.
    types.RegisterComponent<DailyItem>("DailyItem")
        .Field("m_lbExp", &DailyItem::m_lbExp)
        .Field("m_imgJd", &DailyItem::m_imgJd)
        .Field("m_lbJd", &DailyItem::m_lbJd)
        .Field("m_objBtnClaim", &DailyItem::m_objBtnClaim)
        .Field("m_objBtnVideo", &DailyItem::m_objBtnVideo)
        .Field("m_objClaimed", &DailyItem::m_objClaimed)
        .Field("m_lbDesc", &DailyItem::m_lbDesc);
    types.RegisterComponent<DailyTask>("DailyTask")
        .Field("m_imgTotalFg", &DailyTask::m_imgTotalFg)
        .Field("m_imgGifts", &DailyTask::m_imgGifts)
        .Field("m_BtnClose", &DailyTask::m_BtnClose);
    types.RegisterComponent<AutoRotate>("AutoRotate");
    // From here on other modules register their own types into the same registry. Since a repeated
    // name is replaced by the later registration, moving one of these calls can change which
    // version of a type wins.
    RewardTypes::Register(types);
    DiagnosticsTypes::Register(types);
    RegisterOnlineTypes(types);

    // Last, so the puzzle scene's own types replace the bare ones above.
    LevelTypes::Register(types);
}
