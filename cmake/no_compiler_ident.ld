/* Added to the default linker script (-T with INSERT): the compilers' identification
   strings, which every object of the runtime libraries carries in .rdata$zzz, stay out
   of the PE files. */
SECTIONS
{
  /DISCARD/ : { *(.rdata$zzz) }
}
INSERT BEFORE .rdata;
