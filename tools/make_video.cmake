# Makes one short test video from an ffmpeg test pattern: cmake -DOUT=file.mp4 -DPATTERN=testsrc -P make_video.cmake
# (optional: -DSIZE=WxH, default 640x360; -DSECONDS=S, default 3; -DRATE=FPS, default 30; -DTONE=HZ, a
# sound track of one steady sine at HZ, a quarter of full scale, 44.1 kHz mono AAC).
# ffmpeg is looked up when the video is made, so installing it later needs no fresh configure. (The
# sample remote content's promos are made by scripts/make_house_videos.py and checked in.)

find_program(FFMPEG ffmpeg)
if(NOT FFMPEG)
    message(FATAL_ERROR "ffmpeg not found: the test videos need it. Install it with scripts/deps.sh "
                        "(Debian package ffmpeg) and build again.")
endif()

# Debian's ffmpeg has libx264; a build without it still has the plain MPEG-4 encoder.
execute_process(COMMAND ${FFMPEG} -hide_banner -encoders OUTPUT_VARIABLE encoders ERROR_QUIET)
if(encoders MATCHES "libx264")
    set(codec libx264)
else()
    set(codec mpeg4)
endif()

if(NOT SIZE)
    set(SIZE 640x360)
endif()
if(NOT SECONDS)
    set(SECONDS 3)
endif()
if(NOT RATE)
    set(RATE 30)
endif()

get_filename_component(folder ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
set(sound)
if(TONE)
    # sine= is an eighth of full scale; twice that peaks at -12 dBFS.
    set(sound -f lavfi -i sine=frequency=${TONE}:sample_rate=44100 -af volume=2 -c:a aac -b:a 96k -ac 1)
endif()
execute_process(
    COMMAND ${FFMPEG} -loglevel error -y -f lavfi -i ${PATTERN}=size=${SIZE}:rate=${RATE} ${sound} -t ${SECONDS}
            -pix_fmt yuv420p -c:v ${codec} ${OUT}.tmp.mp4
    RESULT_VARIABLE failed)
if(failed)
    file(REMOVE ${OUT}.tmp.mp4)
    message(FATAL_ERROR "ffmpeg could not make ${OUT}")
endif()
file(RENAME ${OUT}.tmp.mp4 ${OUT})
