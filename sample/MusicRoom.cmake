# The extras screen's music room: ten tracks named as the screen asks for them (no extension),
# made of the sample's own two tunes. Run with -DSOURCE=<sample/BGM> -DDEST=<game>/BGM.
file(MAKE_DIRECTORY ${DEST})
file(COPY_FILE ${SOURCE}/BGM_SKY_A.ogg ${DEST}/M01)
file(COPY_FILE ${SOURCE}/BGM_SKY_B.ogg ${DEST}/M10)
foreach(n 02 03 04 05 06 07 08 09)
  file(COPY_FILE ${SOURCE}/BGM_SKY_A.ogg ${DEST}/M${n}_intro)
  file(COPY_FILE ${SOURCE}/BGM_SKY_B.ogg ${DEST}/M${n}_loop)
endforeach()
