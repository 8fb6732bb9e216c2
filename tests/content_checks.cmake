# Checks over the shipped content under assets/, each run by a content tool.
# Every tool adds its own block below.
