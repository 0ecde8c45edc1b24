# What the compiler must keep of the speed work, read from the optimised library (`LIBRARY`) with `OBJDUMP`: tricks
# that show in no result, only in time, and that a compiler may undo without a word.
#  - A loop of requests for memory stays a loop of `prefetcht0`: GCC deletes a loop of its prefetch builtin wherever it
#    can tell that the loop ends, and a long notification and a block of flows would then ask for nothing.
#  - An instrument reads its engine's value and its error estimate each on its own: read as one 16-byte load, the two
#    would wait for both of the engine's stores to leave the core.
#  - The steps of the chain through which a long notification asks for a swap's engine and its swap, taken together,
#    are one call with no call inside: defined where the compiler cannot see them, each would cost a call of its own
#    for each of a book's engines and notifiers.

function(disassembly symbol out)
    execute_process(COMMAND "${OBJDUMP}" -d --no-show-raw-insn "--disassemble=${symbol}" "${LIBRARY}"
                    OUTPUT_VARIABLE text RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${OBJDUMP} could not read ${LIBRARY}")
    endif()
    string(FIND "${text}" "<${symbol}>:" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${symbol} is not in ${LIBRARY}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(symbol _ZN6Zantor10Observable10notifyManyEv _ZN6Zantor9FlowBlock7reserveEm)
    disassembly(${symbol} text)
    if(NOT text MATCHES "prefetcht0")
        string(APPEND faults "${symbol} asks for no memory ahead: its loop of requests is gone\n")
    endif()
endforeach()

# Common::ChainsAhead<Observer>::Together<DiscountingSwapEngine, &Observable::askObserverAhead<MemoryAhead>,
# &Observable::askObserverObjectAhead<MemoryAhead>>::take<0, 1>
disassembly(_ZN6Common11ChainsAheadIN6Zantor8ObserverEE8TogetherINS1_21DiscountingSwapEngineEJXadL_ZNKS1_10Observable16askObserverAheadINS_11MemoryAheadEEEvRT_EEXadL_ZNKS6_22askObserverObjectAheadIS8_EEvSA_EEEE4takeIJLm0ELm1EEEEvDpRKS2_
            text)
if(NOT text MATCHES "prefetcht0" OR text MATCHES "\tcall ")
    string(APPEND faults "the steps of a notification's chain for a swap's engine are not one call that asks for memory\n")
endif()

disassembly(_ZNK6Zantor10Instrument11copyResultsERKNS0_7resultsE text)
# A load of 16 bytes or more from memory but for the stack, where the function keeps its own.
string(REGEX MATCHALL "\t(v?movup[sd]|v?movap[sd]|v?movdq[au]) +[^%\n]*\\(%[a-z0-9]+\\),%[xyz]mm" loads "${text}")
list(FILTER loads EXCLUDE REGEX "\\(%rsp\\)")
if(loads)
    string(APPEND faults "Instrument::copyResults reads the value and the error estimate as one: ${loads}\n")
endif()

if(faults)
    message(FATAL_ERROR "${faults}")
endif()
