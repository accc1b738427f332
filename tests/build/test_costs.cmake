# Gives the longest tests a COST, so that ctest starts them first where it has
# no timings of its own. Each row: a pattern of test names and its seconds in
# the sanitizers' build, the first row that matches a test giving its cost.
# Included by ctest with VARNOSK_TEST_LISTS naming the variables that hold the
# discovered tests' names.
set(_varnosk_test_costs
  "^GameChain\\.:140"
  "^Runs/GoldenTrace\\.EveryFrameMatchesTheRecordedTrace/ship(2chain|1chain125):80"
  "^Runs/GoldenTrace\\.:50"
  "^Routes/WaylandTest\\.TheBoxIsDrawn:33"
  "^Desktops/BoxTest\\.(EnterEsc|TheGameGoesOn):22"
  "^Desktops/BoxTest\\.TheBoxShowsItsWholeText:16"
  "^Layouts/RotateWideTest\\.DrawsIntoTheSameRectangles:100"
  "^AlphaTablesTest\\.DrawsAtManyWeights:50"
  "^FitScaler\\.MatchesTheTwoPassRule:46"
  "^SimOutputs\\.AFolderSwappedForALink:140"
  "^SimOutputs\\.AReaderGone:45"
  "^SimCli\\.AnOutputNamingAStream:43"
  "^SimVectorTiers\\.BusyFrames:32"
  "^KeyedSpansTest\\.RandomPictures:30"
  "^KeyedSpansTest\\.(RowsOfOneRun|KeyBorders):20"
  "^FewDescriptors\\.:19"
  "^SimCli\\.ALinkPlanted:20"
  "^SimCli\\.:10"
  "^SimOutputs\\.:10"
  "^GameProcessTest\\.NothingDoneToFiles:11"
  "^Layouts/RotateWideTest\\.:8")
foreach(_list ${VARNOSK_TEST_LISTS})
  foreach(_test ${${_list}})
    foreach(_row ${_varnosk_test_costs})
      string(REGEX MATCH "^(.*):([0-9]+)$" _ "${_row}")
      set(_pattern "${CMAKE_MATCH_1}")
      set(_cost ${CMAKE_MATCH_2})
      if(_test MATCHES "${_pattern}")
        set_tests_properties("${_test}" PROPERTIES COST ${_cost})
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
