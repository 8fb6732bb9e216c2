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
