# Checks over the shipped content under assets/, each run by a content tool.
# Every tool adds its own block below.

# Sound effects: each shipped WAV under assets/Audio must equal a fresh synthesis by quillon-sfx.
# Regenerate after changing a recipe with: build/bin/quillon-sfx
add_test(NAME content.sfx_current COMMAND quillon-sfx --check "${QUILLON_ASSETS_DIR}/Audio")

# Templates, scenes, materials and sprites: every one reads without errors and names only existing assets.
add_test(NAME content.assets COMMAND quillon-assets check --root "${QUILLON_ASSETS_DIR}")

# Resource catalogues: every name the game builds or asks for is in the catalogue its loader reads, and every
# entry's key loads. Names whose assets are still to be made sit in assets/Quillon/Config/PendingResList.xml
# and are listed as pending; an entry whose asset has arrived must move into its catalogue.
add_test(NAME content.res_catalogs COMMAND quillon-rescheck --root "${QUILLON_ASSETS_DIR}" --src "${CMAKE_SOURCE_DIR}/src/game")

# Level files: all 500 parse, fit the construction rules and are won by their recorded swipes within their walk.
# Regenerate with: make levels
add_test(NAME content.levels COMMAND quillon-levels check --dir "${QUILLON_ASSETS_DIR}/levels")

# Every level builds in the puzzle scene headless without an error, and when the camera's flight ends every
# car is in the picture, on a 9:16 and on a 9:20 screen (one process per shape, all 500 levels in each).
# After a change to the levels or the lot's art, rebuild the camera table with: build/bin/quillon-camtable make
add_test(NAME content.levels_on_screen_9x16 COMMAND quillon-camtable check --aspect 9:16)
add_test(NAME content.levels_on_screen_9x20 COMMAND quillon-camtable check --aspect 9:20)

# Autoplay: the bot plays a fixed sample of levels in the real game, headless, each swipe a real drag on the
# car through the swipe input, and holds every outcome against the grid model. The sample spreads over 1-500
# and holds the tutorial (1), the first beach (2) and ice (3) levels, the first with obstacles (23) and with
# pedestrians (30), and the densest lot (432). All 500 levels: make verify-levels
foreach(level 1 2 3 23 30 45 60 80 100 125 150 175 200 225 250 275 300 325 350 375 400 432 450 475 500)
  add_test(NAME content.autoplay_level_${level} COMMAND quillon --headless --autoplay ${level})
  set_tests_properties(content.autoplay_level_${level} PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null" TIMEOUT 120)
endforeach()

# Random play: the bot swipes at random among the slides and exits the grid model takes, each a real drag;
# after each swipe every car at rest stands on its model cells, and in every physics step no two cars run
# into each other and every car that goes leaves past the gate. A few levels across the range, with
# pedestrians (30, 150, 480-482); make verify-levels plays 2-500.
foreach(levels 2-12 30-33 150-152 300-302 480-482)
  add_test(NAME content.random_play_${levels} COMMAND quillon --headless --random-play ${levels} --seed 7)
  set_tests_properties(content.random_play_${levels} PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null" TIMEOUT 120)
endforeach()

# Style: every C++ file follows .clang-format (`make format` applies it).
find_program(CLANG_FORMAT clang-format)
if(CLANG_FORMAT AND EXISTS "${CMAKE_SOURCE_DIR}/.git")
  add_test(NAME style.clang_format
    COMMAND sh -c "git ls-files '*.cpp' '*.h' | xargs ${CLANG_FORMAT} --dry-run -Werror"
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
endif()

# City catalogues: both read and check clean (ids 1..N, prerequisites and areas exist, footprints 1..4), and
# hold the seven cities' content rules. Regenerate with: python3 scripts/make_city_art.py
add_test(NAME content.city_catalogs COMMAND quillon-city check --root "${QUILLON_ASSETS_DIR}")

# The asset check reads the catalogues too: a folder of broken ones is reported file by file.
add_test(NAME content.assets_reads_the_catalogues
  COMMAND quillon-assets check --root "${CMAKE_CURRENT_SOURCE_DIR}/tools/assets/broken-catalogues")
set_tests_properties(content.assets_reads_the_catalogues PROPERTIES PASS_REGULAR_EXPRESSION
  "ResList.xml: the root element is \"dat\".*ResQueueList.xml: entry 1 \\(\"WinPanel\"\\): path \"Assets/../WinPanel.json\" leaves.*ManualList.xml: not XML.*PendingResList.xml: cannot be read.*4 errors")

# Contrast: every car paint (each skin's and the colour-blind palette) stands at least 3:1 (WCAG's floor for
# graphics) from each terrain's lot and road and from every wall part, read from the shipped materials and
# templates; the table of figures is the test's output. Art from: python3 scripts/make_level_art.py
add_test(NAME content.car_contrast COMMAND quillon-contrast --root "${QUILLON_ASSETS_DIR}")
