# bash completion for the ZM tools: their options, and the names of the files each one takes.
# Installed once under every program's name, as bash-completion loads it.

# The models zmimport reads (through the asset importer), ignoring case.
_zm_models='obj|stl|ply|off|gltf|glb|fbx|dae|3ds|3mf|x3d|wrl|ase|lwo|ms3d|md2|md3|ac|x'

_zm_tools() {
  local cur prev words cword
  _init_completion || return
  local opts='' files='zm'
  case ${1##*/} in
    zmrender)
      opts='--frames --scale --vga --format --thumbnail -o --output --help --version'
      files="zm|dxf|$_zm_models"
      case $prev in
        --frames | --scale | --thumbnail) return ;;
        --format)
          COMPREPLY=($(compgen -W 'png gif raw' -- "$cur"))
          return
          ;;
        -o | --output)
          _filedir 'png|gif|raw'
          return
          ;;
      esac
      ;;
    zmimport)
      opts='--fit --scale --keep-origin --faces --no-distance-vertex --verbose -o --output --help
        --version'
      files=$_zm_models
      case $prev in
        --fit | --scale | --faces) return ;;
        -o | --output)
          _filedir zm
          return
          ;;
      esac
      ;;
    zmexport)
      opts='-o --output --help --version'
      if [[ $prev == -o || $prev == --output ]]; then
        _filedir obj
        return
      fi
      ;;
    zminfo)
      opts='--json -o --output --help --version'
      files="zm|dxf|$_zm_models"
      if [[ $prev == -o || $prev == --output ]]; then
        _filedir
        return
      fi
      ;;
    zmsamples)
      opts='-o --output --zm --replace --help --version'
      if [[ $prev == -o || $prev == --output ]]; then
        _filedir -d
        return
      fi
      if [[ $cur != -* ]]; then
        COMPREPLY=($(compgen -W 'torus sphere cube' -- "$cur"))
        return
      fi
      ;;
    show) opts='--fps' ;;
    FACECONV | faceconv) ((cword == 1)) && files=dxf ;;
    TRICONV | triconv) ((cword == 1)) && files=asc ;;
    WFIX | wfix)
      # -oFILE and -s, in either case, beside the file to fix.
      opts='-o -s'
      if [[ $cur == -[oO]?* ]]; then
        local flag=${cur:0:2}
        cur=${cur:2}
        _filedir zm
        COMPREPLY=("${COMPREPLY[@]/#/$flag}")
        return
      fi
      ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$opts" -- "$cur"))
    return
  fi
  _filedir "$files"
}
complete -F _zm_tools FACECONV faceconv TRICONV triconv WFIX wfix show zmrender zmimport zmexport \
  zmsamples zminfo
